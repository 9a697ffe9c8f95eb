#pragma once
// The report list's rows, as one model that a details view and an icon or
// list view show alike (see ItemListView).
//
// The model keeps the order of its rows; where they are stored is its own or
// a subclass's. Its own storage holds each row as ListRow: its texts (the
// caption, then one text per further column), an index into the system image
// list for its icon, and a byte string of the owner's own. A subclass that
// keeps rows in a form of its own (the result list keeps numbers and makes
// texts when a view asks) overrides the Stored* functions and appends
// through BeginAppend / EndAppend. Rows are appended in batches, each one
// insertion for the views, and the model can keep itself sorted by caption,
// as a list sorted by name is.
//
// Sorting is stable and uses a pluggable comparison of two cell texts; the
// default, CompareCells, compares as numbers when both texts read as whole
// numbers other than 0, and as locale-aware text otherwise. A column whose
// text stands for a number of the row's own (a size, a time stamp) sorts
// by that number instead, through its SortKey. A header click
// follows ColumnClicked: the first click on a column sorts it ascending,
// another click on the same column reverses the order, a click on another
// column sorts that one ascending. Keeping the rows sorted by caption uses
// CompareText alone, as a list sorted by name does.
//
// Sorting a large list costs one text per distinct value of the column (a
// subclass names the values, StoredValue), not one comparison of texts per
// step of the sort; keeping it sorted by caption stores one integer a row.

#include "platform/fileaccess/FileReach.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct ListColumn {
    QString caption;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct ListRow {
    QStringList texts;
    int imageIndex = -1; // none
    std::string key;
    // Numbers of the owner's own that a column may sort by (SortKey).
    std::array<std::int64_t, 2> numbers{};
    // A result row's file: which one it is and how to reach it again.
    FileReach reach{};
};

// <0, 0 or >0 as `a` sorts before, with or after `b`.
using CellCompare = std::function<int(const QString& a, const QString& b)>;
// The number a row sorts by in a column that sorts by numbers.
using SortKey = std::function<std::int64_t(const ListRow& row)>;

// The system locale's string comparison.
int CompareText(const QString& a, const QString& b);
// As numbers when both read as whole numbers other than 0 ("10" after "9"),
// otherwise CompareText ("1,234" before "999").
int CompareCells(const QString& a, const QString& b);

// A caption's collation key and number, made while rows sort in.
struct CellKey;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    void SetColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& Columns() const { return columns_; }

    void SetCompare(CellCompare compare);
    // Sorting by `column` orders the rows by `key`, ascending or not, and
    // rows of equal keys by caption (CompareText) in the same direction; an
    // empty key gives the column back to the cell comparison.
    void SetColumnSortKey(int column, SortKey key);
    // When on, every insertion keeps the rows sorted by caption, ascending,
    // and turning it on sorts them so at once.
    void SetKeepSortedByCaption(bool keep);
    bool KeepsSortedByCaption() const { return keepSorted_; }
    // The icon for an image index; the system image list's by default.
    void SetIconProvider(std::function<QIcon(int)> provider);
    // A row's hint, in the form of a control's ("short|status", Hints.h),
    // or empty for none; ItemListView shows it while the mouse rests on the
    // row. Asked each time, so it may look at the world as it is now.
    void SetRowHint(std::function<QString(const ListRow&)> hint);
    QString RowHint(int row) const;

    int RowCount() const { return static_cast<int>(order_.size()); }
    // What any model shows in a row, by shown position.
    QString Text(int row, int column) const;
    int ImageIndex(int row) const;

    // The model's own ListRow storage (empty in a subclass that stores its
    // rows itself).
    const ListRow& Row(int row) const { return rows_.at(Place(row)); }
    void AppendRow(ListRow row);
    void AppendRows(std::vector<ListRow> rows);
    // Replaces row `row` (its place follows the caption when kept sorted).
    void SetRow(int row, ListRow value);

    // Removes the given rows, in any order; duplicates and rows out of range
    // are passed over. Many scattered rows go in one change of the layout,
    // so the cost does not grow with the number of gaps.
    void RemoveRows(std::vector<int> rows);
    void Clear();

    // Sorts by the texts of `column` (0 is the caption).
    void SortByColumn(int column, Qt::SortOrder order);
    // A click on the header of `column`, by the rule above.
    void ColumnClicked(int column);
    // The column and order in force: of the last sort, or the caption
    // ascending while the rows are kept sorted by it and no sort came since
    // the last insertion; -1 when the rows are in no order.
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // SortColumn() or SortOrder() changed.
    void sortChanged();

protected:
    // Where the shown row `row` is stored: places count rows in the order
    // they were appended, whatever order they are shown in.
    std::size_t Place(int row) const { return static_cast<std::size_t>(order_.at(static_cast<std::size_t>(row))); }

    // The storage, by place. A subclass that stores rows itself overrides
    // all of these.
    virtual std::size_t StoredCount() const { return rows_.size(); }
    virtual QString StoredText(std::size_t place, int column) const;
    virtual int StoredImageIndex(std::size_t place) const { return rows_[place].imageIndex; }
    // Two places of one value show one text in `column`; the default gives
    // every place a value of its own.
    virtual std::uint64_t StoredValue(std::size_t place, int column) const;
    // Whether `column` sorts by a number of each row (then rows of one
    // number by caption) instead of by its texts, and that number; the
    // default reads the column's SortKey.
    virtual bool SortsByNumber(int column) const;
    virtual std::int64_t StoredNumber(std::size_t place, int column) const;
    // Drops the places marked in `gone` (one mark per place); the others
    // keep their order and close up.
    virtual void EraseStored(const std::vector<char>& gone);
    virtual void ClearStored() { rows_.clear(); }

    // A subclass appends `count` rows to its storage between these two.
    void BeginAppend(std::size_t count);
    void EndAppend();

private:
    // Puts the rows in the order of `order` (new position -> old position),
    // carrying selections and other persistent indexes along.
    void Reorder(const std::vector<int>& order);
    // Shows the rows in caption order.
    void ShowCaptionOrder();
    void SortRows(int column, Qt::SortOrder order);
    void SetSortState(int column, Qt::SortOrder order);
    // The captions' ranks by CompareText alone, which breaks ties of numbers.
    const std::vector<std::uint32_t>& CaptionTextRanks();
    // The rank of every place by caption (equal captions share one), from
    // the caption order; false when the caption order is not what the
    // comparison would give.
    bool CaptionRanks(std::vector<std::uint32_t>& ranks);
    void CaptionOrderRanks(std::vector<std::uint32_t>& ranks) const;
    void NoteCaptionFacts(const std::vector<CellKey>& keys);
    void ValueRanks(int column, std::vector<std::uint32_t>& ranks, bool textOnly = false) const;
    // After a removal: the storage, the caption order and the ranks close
    // up over the places marked gone.
    void CloseUpAfterRemoval(const std::vector<char>& gone);
    // The ranks of a column once a sort has made them, until rows come or
    // change; a removal keeps them true.
    const std::vector<std::uint32_t>& ColumnRanks(int column);
    void ForgetRanks();
    void MergeIntoCaptionOrder(std::size_t firstNew);

    std::vector<ListColumn> columns_;
    // The rows stay where they were appended; order_ lists them as shown
    // (shown position -> place), so sorting moves integers only.
    std::vector<ListRow> rows_;
    std::vector<int> order_;
    // While the rows are kept sorted: the places in caption order, and by
    // place whether a caption equals the one before it in that order and
    // whether it reads as a whole number.
    std::vector<int> captionOrder_;
    std::vector<bool> tiesPrevious_;
    std::vector<bool> numericCaption_;
    // By column: the rank of each place's text (equal texts share one).
    std::unordered_map<int, std::vector<std::uint32_t>> columnRanks_;
    std::size_t appendFirst_ = 0;
    CellCompare compare_;
    bool defaultCompare_ = true;
    std::vector<SortKey> sortKeys_; // by column; empty where the cells compare
    std::function<QIcon(int)> icons_;
    std::function<QString(const ListRow&)> rowHint_;
    bool keepSorted_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int clickedColumn_ = -1;
    Qt::SortOrder clickedOrder_ = Qt::AscendingOrder;
};

} // namespace platform
