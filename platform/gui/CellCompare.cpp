/*
 * Orders two cells by value when both read as nonzero whole numbers, otherwise as text by
 * collation, either directly or through keys built once per text for repeated comparisons.
 */
#include "platform/gui/CellCompare.h"

#include <QCollator>
#include <QLocale>

namespace platform {

namespace {

bool ReadWholeNumber(const QString& text, qlonglong* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    // Zero counts as text, like a failed or overflowing parse: "9" precedes "10" by value, but "0"
    // against "5" is collated.
    return ok && *value != 0;
}

QCollator SystemCollator()
{
    // The C locale's collation is plain code-point order ("B" before "a"),
    // which no user's list is sorted by; English stands in for it.
    const QLocale system = QLocale::system();
    return QCollator(system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system);
}

const QCollator& TheCollator()
{
    // One collator serves every call, since sort keys are comparable only when the same collator
    // made them.
    static const QCollator collator = SystemCollator();
    return collator;
}

} // namespace

int CompareText(const QString& a, const QString& b)
{
    return TheCollator().compare(a, b);
}

int CompareCells(const QString& a, const QString& b)
{
    qlonglong x = 0;
    qlonglong y = 0;
    if (ReadWholeNumber(a, &x) && ReadWholeNumber(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    return CompareText(a, b);
}

QCollatorSortKey CollationKey(const QString& text)
{
    return TheCollator().sortKey(text);
}

CellKey::CellKey(const QString& text) : key(TheCollator().sortKey(text))
{
    // A number has its text key as well, for comparison with a cell that is not one.
    isNumber = ReadWholeNumber(text, &number);
}

int CompareCellKeys(const CellKey& a, const CellKey& b)
{
    if (a.isNumber && b.isNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    return a.key.compare(b.key);
}

} // namespace platform
