#pragma once
// How the report list compares its cells: text in the system locale's
// collation, and whole numbers as numbers.

#include <QCollatorSortKey>
#include <QString>

namespace platform {

// The system locale's string comparison.
int CompareText(const QString& a, const QString& b);
// As numbers when both read as whole numbers other than 0 ("10" after "9"),
// otherwise CompareText ("1,234" before "999").
int CompareCells(const QString& a, const QString& b);

// A key that compares as CompareText compares the text it was made of.
QCollatorSortKey CollationKey(const QString& text);

// A cell's text as CompareCells reads it: its number when it is a whole
// number other than 0, and its collation key. Made once per text where many
// comparisons follow.
struct CellKey {
    bool isNumber = false;
    qlonglong number = 0;
    QCollatorSortKey key;

    explicit CellKey(const QString& text);
};

// CompareCells of the two texts the keys were made of.
int CompareCellKeys(const CellKey& a, const CellKey& b);

} // namespace platform
