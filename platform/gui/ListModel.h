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
// as a list sorted by name is (CaptionOrder).
//
// Sorting is stable and compares cells as CompareCells does: as numbers when
// both texts read as whole numbers other than 0, and as locale-aware text
// otherwise. A column whose text stands for a number of the row's own (a
// size, a time stamp) sorts by that number instead, where a subclass says so
// (SortsByNumber). A header click follows ColumnClicked: the first click on
// a column sorts it ascending, another click on the same column reverses
// the order, a click on another column sorts that one ascending. Keeping the
// rows sorted by caption uses CompareText alone, as a list sorted by name
// does.
//
// Sorting a large list costs one text per distinct value of the column (a
// subclass names the values, StoredValue), not one comparison of texts per
// step of the sort (ColumnRanks); keeping it sorted by caption stores one
// integer a row.
//
// The model's parts live in files of their own: ListModel.cpp the views'
// side (shown order, insertion, removal, icons, hints), ListModelRows.cpp
// the own storage of ListRow, ListModelSort.cpp the sorting.

#include "platform/gui/CaptionOrder.h"
#include "platform/gui/CellCompare.h"
#include "platform/gui/ColumnRanks.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
    // Whatever the row's owner keeps beside its texts, as it was given.
    std::shared_ptr<const void> data = nullptr;
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    void SetColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& Columns() const { return columns_; }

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

    // The row at a shown position, whoever stores it: the stored ListRow of
    // the model's own storage; of a subclass's, a ListRow of what the row
    // shows (a text per column, its image index) and no key. Out of range,
    // an empty row without an image, as Text and ImageIndex give.
    ListRow Row(int row) const;
    // The model's own storage (a subclass that stores its rows itself
    // appends through BeginAppend / EndAppend instead, and SetRow leaves
    // its rows as they are).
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
    // number by caption) instead of by its texts, and that number; by
    // default every column sorts by its texts.
    virtual bool SortsByNumber(int /*column*/) const { return false; }
    virtual std::int64_t StoredNumber(std::size_t /*place*/, int /*column*/) const { return 0; }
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
    // Each place's caption, for the caption order.
    CaptionOrder::CaptionOf Caption() const;
    void SortRows(int column, Qt::SortOrder order);
    void SetSortState(int column, Qt::SortOrder order);
    // The captions' ranks by CompareText alone, which breaks ties of numbers.
    const std::vector<std::uint32_t>& CaptionTextRanks();
    // The ranks of a column once a sort has made them, until rows come or
    // change; a removal keeps them true.
    const std::vector<std::uint32_t>& RanksOf(int column);
    void MakeValueRanks(int column, RankBy by, std::vector<std::uint32_t>& ranks) const;
    // After a removal: the storage, the caption order and the ranks close
    // up over the places marked gone.
    void CloseUpAfterRemoval(const std::vector<char>& gone);

    std::vector<ListColumn> columns_;
    // The rows stay where they were appended; order_ lists them as shown
    // (shown position -> place), so sorting moves integers only.
    std::vector<ListRow> rows_;
    std::vector<int> order_;
    // While the rows are kept sorted: the places in caption order.
    CaptionOrder captionOrder_;
    ColumnRanks ranks_;
    std::size_t appendFirst_ = 0;
    std::function<QIcon(int)> icons_;
    std::function<QString(const ListRow&)> rowHint_;
    bool keepSorted_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int clickedColumn_ = -1;
    Qt::SortOrder clickedOrder_ = Qt::AscendingOrder;
};

} // namespace platform
