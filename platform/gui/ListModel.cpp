// The views' side of the list: the shown order, insertion, removal, the
// cells and the header as a view asks for them.

#include "platform/gui/ListModel.h"

#include "platform/gui/SystemImageList.h"

#include <algorithm>

namespace platform {

namespace {

// Up to this many runs of neighbouring rows a removal goes run by run, as
// the views like best; more go in one layout change.
constexpr std::size_t kRunsRemovedOneByOne = 8;

} // namespace

// The default icon provider reaches for the system image list only when data() asks for an icon,
// not while the model is being built.
ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent),
      icons_([](int index) { return SystemImageList::Instance().Icon(index); })
{
}

void ListModel::SetColumns(std::vector<ListColumn> columns)
{
    // A full reset makes the views drop their selection and every persistent index, not just
    // redraw the header.
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void ListModel::SetIconProvider(std::function<QIcon(int)> provider)
{
    icons_ = std::move(provider);
    // Only column 0 is announced because data() gives a decoration there alone. An empty model is
    // passed over, since its last row would be -1.
    if (!order_.empty())
        emit dataChanged(index(0, 0), index(RowCount() - 1, 0), {Qt::DecorationRole});
}

void ListModel::SetRowHint(std::function<QString(const ListRow&)> hint)
{
    rowHint_ = std::move(hint);
}

QString ListModel::RowHint(int row) const
{
    if (!rowHint_ || row < 0 || row >= RowCount())
        return {};
    // The provider gets a ListRow made by Row(), so it works alike for a subclass that keeps its
    // rows in another form.
    return rowHint_(Row(row));
}

QString ListModel::Text(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return StoredText(Place(row), column);
}

int ListModel::ImageIndex(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    return StoredImageIndex(Place(row));
}

// `count` must be at least 1, and exactly that many rows must reach the storage before EndAppend.
// With 10 rows shown and 3 coming, the views are told of rows 10 to 12. The storage size is
// remembered so that EndAppend can tell which places are new.
void ListModel::BeginAppend(std::size_t count)
{
    appendFirst_ = StoredCount();
    const std::size_t first = order_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void ListModel::EndAppend()
{
    ranks_.Forget();
    const std::size_t firstNew = appendFirst_;
    // New rows are first shown at the end, in storage order, which is where BeginAppend announced
    // them. Only after endInsertRows may they move to their caption positions, as a separate
    // reordering.
    for (std::size_t place = firstNew; place < StoredCount(); ++place)
        order_.push_back(static_cast<int>(place));
    endInsertRows();
    if (keepSorted_) {
        captionOrder_.Merge(firstNew, StoredCount(), Caption());
        ShowCaptionOrder();
        SetSortState(0, Qt::AscendingOrder);
    }
}

void ListModel::RemoveRows(std::vector<int> rows)
{
    // Descending order lets each run be removed without shifting the rows still to go. It also
    // brings duplicates together for unique(), and makes a neighbour the previous row minus one:
    // 7, 6, 3 counts as two runs.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= RowCount(); }),
               rows.end());
    if (rows.empty())
        return;
    // Marks go by storage place, while `rows` holds shown positions; Place() or order_ translates
    // between them.
    std::vector<char> gone(StoredCount(), 0);
    std::size_t runs = 1;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] - 1)
            ++runs;
    if (runs <= kRunsRemovedOneByOne) {
        // From the end, one removal per run of neighbouring rows.
        std::size_t i = 0;
        while (i < rows.size()) {
            const int last = rows[i];
            int first = last;
            while (i + 1 < rows.size() && rows[i + 1] == first - 1) {
                ++i;
                --first;
            }
            ++i;
            beginRemoveRows({}, first, last);
            // The places must be read before order_ is cut. The storage itself stays whole until
            // all runs are gone, so a view that asks for a cell between two removals still finds
            // the right row.
            for (int r = first; r <= last; ++r)
                gone[Place(r)] = 1;
            order_.erase(order_.begin() + first, order_.begin() + last + 1);
            endRemoveRows();
        }
        CloseUpAfterRemoval(gone);
        return;
    }
    // Each removal makes the views and the selection look at every row or
    // range; one layout change moves the survivors in one step.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    // With four rows shown and row 1 removed, this ends as 0, -1, 1, 2.
    std::vector<int> shownAt(order_.size(), 0); // old shown position -> new, -1 gone
    for (const int r : rows)
        shownAt[static_cast<std::size_t>(r)] = -1;
    std::vector<int> kept;
    kept.reserve(order_.size() - rows.size());
    for (std::size_t r = 0; r < order_.size(); ++r) {
        if (shownAt[r] < 0) {
            gone[static_cast<std::size_t>(order_[r])] = 1;
            continue;
        }
        shownAt[r] = static_cast<int>(kept.size());
        kept.push_back(order_[r]);
    }
    order_ = std::move(kept);
    // The list is taken after layoutAboutToBeChanged, because views may create persistent indexes
    // in answer to that signal. An index of a removed row is mapped to an invalid one, which takes
    // it out of the selection.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        const int now = old.row() >= 0 && static_cast<std::size_t>(old.row()) < shownAt.size()
                            ? shownAt[static_cast<std::size_t>(old.row())]
                            : -1;
        to.append(now < 0 ? QModelIndex() : index(now, old.column()));
    }
    changePersistentIndexList(from, to);
    // The survivors close up before the views look again.
    CloseUpAfterRemoval(gone);
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

// Callers must already have taken the gone places out of order_, or a -1 would end up in it. For
// marks 0, 1, 0, 0 the new places are 0, -1, 1, 2 and `kept` is 3; order_, the ranks and the
// caption order are all renumbered by this one table.
void ListModel::CloseUpAfterRemoval(const std::vector<char>& gone)
{
    // Close the gaps in the storage; the ranks stay true of the rows that
    // stay.
    std::vector<int> newPlace(gone.size(), -1);
    int kept = 0;
    for (std::size_t place = 0; place < gone.size(); ++place) {
        if (!gone[place])
            newPlace[place] = kept++;
    }
    ranks_.CloseUp(newPlace, static_cast<std::size_t>(kept));
    EraseStored(gone);
    for (int& place : order_)
        place = newPlace[static_cast<std::size_t>(place)];
    if (keepSorted_)
        captionOrder_.CloseUp(newPlace, static_cast<std::size_t>(kept));
}

void ListModel::Clear()
{
    beginResetModel();
    ClearStored();
    order_.clear();
    captionOrder_.Clear();
    ranks_.Forget();
    endResetModel();
    // An earlier sort may have left another column in force, so the state goes back to the
    // caption, ascending.
    if (keepSorted_)
        SetSortState(0, Qt::AscendingOrder);
}

// `order` must name every shown row exactly once. It holds shown positions, not places: with
// order_ 5, 3, 4 and `order` 2, 0, 1, the rows become 4, 5, 3, and newPlace, its inverse, is 1, 2,
// 0, sending an index on row 0 to row 1. An order that changes nothing emits no signals, so the
// views do no work.
void ListModel::Reorder(const std::vector<int>& order)
{
    std::vector<int> newPlace(order.size());
    bool moved = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        newPlace[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        moved = moved || order[i] != static_cast<int>(i);
    }
    if (!moved)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newPlace[static_cast<std::size_t>(old.row())], old.column());
    changePersistentIndexList(before, after);
    std::vector<int> shown(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        shown[i] = order_[static_cast<std::size_t>(order[i])];
    order_ = std::move(shown);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    // There is at least one column even before SetColumns, so the captions can be shown and
    // selected without any header set up.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return StoredText(Place(index.row()), index.column());
    case Qt::DecorationRole:
        // Both an empty provider and a negative image index leave the cell without an icon.
        if (index.column() == 0 && icons_) {
            const int image = StoredImageIndex(Place(index.row()));
            if (image >= 0)
                return icons_(image);
        }
        return {};
    case Qt::TextAlignmentRole: {
        // Left-aligned cells give no alignment, so the icon views centre
        // their captions under the icons as they do by themselves.
        const std::size_t column = static_cast<std::size_t>(index.column());
        if (column < columns_.size() && !(columns_[column].alignment & Qt::AlignLeft))
            return QVariant::fromValue(columns_[column].alignment | Qt::AlignVCenter);
        return {};
    }
    default: return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The check uses the real number of columns, not columnCount(), which reports 1 when none are
    // set.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    const ListColumn& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole: return column.caption;
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items are never editable, and ItemNeverHasChildren spares a tree view from asking about
    // children.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace platform
