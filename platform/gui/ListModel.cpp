#include "platform/gui/ListModel.h"

#include "platform/gui/SystemImageList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// Up to this many runs of neighbouring rows a removal goes run by run, as
// the views like best; more go in one layout change.
constexpr std::size_t kRunsRemovedOneByOne = 8;

const QString& EmptyText()
{
    static const QString empty;
    return empty;
}

bool ReadWholeNumber(const QString& text, qlonglong* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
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
    static const QCollator collator = SystemCollator();
    return collator;
}

QCollatorSortKey CaptionKey(const ListRow& row)
{
    return TheCollator().sortKey(row.texts.value(0));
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

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , compare_(CompareCells)
    , icons_([](int index) { return SystemImageList::Instance().Icon(index); })
{
}

void ListModel::SetColumns(std::vector<ListColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void ListModel::SetCompare(CellCompare compare)
{
    compare_ = compare ? std::move(compare) : CellCompare(CompareCells);
}

void ListModel::SetColumnSortKey(int column, SortKey key)
{
    if (column < 0)
        return;
    if (sortKeys_.size() <= static_cast<std::size_t>(column))
        sortKeys_.resize(static_cast<std::size_t>(column) + 1);
    sortKeys_[static_cast<std::size_t>(column)] = std::move(key);
}

void ListModel::SetSortState(int column, Qt::SortOrder order)
{
    if (column == sortColumn_ && order == sortOrder_)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    emit sortChanged();
}

void ListModel::SetKeepSortedByCaption(bool keep)
{
    keepSorted_ = keep;
    captionKeys_.clear();
    if (keep) {
        captionKeys_.reserve(rows_.size());
        for (const ListRow& row : rows_)
            captionKeys_.push_back(CaptionKey(row));
        inCaptionOrder_ = false;
        SortInserted(0);
    }
}

void ListModel::SetIconProvider(std::function<QIcon(int)> provider)
{
    icons_ = std::move(provider);
    if (!rows_.empty())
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
    return rowHint_(At(row));
}

const QString& ListModel::Cell(const ListRow& row, int column) const
{
    return column >= 0 && column < row.texts.size() ? row.texts.at(column) : EmptyText();
}

void ListModel::AppendRow(ListRow row)
{
    std::vector<ListRow> one;
    one.push_back(std::move(row));
    AppendRows(std::move(one));
}

void ListModel::AppendRows(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    const std::size_t first = order_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + rows.size() - 1));
    const std::size_t stored = rows_.size();
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    for (std::size_t i = stored; i < rows_.size(); ++i) {
        order_.push_back(static_cast<int>(i));
        if (keepSorted_)
            captionKeys_.push_back(CaptionKey(rows_[i]));
    }
    endInsertRows();
    if (keepSorted_)
        SortInserted(first);
}

void ListModel::SetRow(int row, ListRow value)
{
    if (row < 0 || row >= RowCount())
        return;
    const auto place = static_cast<std::size_t>(order_[static_cast<std::size_t>(row)]);
    rows_[place] = std::move(value);
    if (keepSorted_)
        captionKeys_[place] = CaptionKey(rows_[place]);
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    if (keepSorted_ && !inCaptionOrder_) {
        SortInserted(0);
    } else if (keepSorted_) {
        // Out of the order and back in at its caption's place.
        std::vector<int> others(order_.size());
        std::iota(others.begin(), others.end(), 0);
        others.erase(others.begin() + row);
        const auto less = [this](int a, int b) {
            return captionKeys_[static_cast<std::size_t>(order_[static_cast<std::size_t>(a)])].compare(
                       captionKeys_[static_cast<std::size_t>(order_[static_cast<std::size_t>(b)])])
                   < 0;
        };
        others.insert(std::upper_bound(others.begin(), others.end(), row, less), row);
        Reorder(others);
    }
}

void ListModel::RemoveRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= RowCount(); }),
               rows.end());
    if (rows.empty())
        return;
    std::vector<char> gone(rows_.size(), 0);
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
            for (int r = first; r <= last; ++r)
                gone[static_cast<std::size_t>(order_[static_cast<std::size_t>(r)])] = 1;
            order_.erase(order_.begin() + first, order_.begin() + last + 1);
            endRemoveRows();
        }
    } else {
        // Each removal makes the views and the selection look at every row
        // or range; one layout change moves the survivors in one step.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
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
        emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    }
    // Close the gaps in the storage.
    std::vector<int> newPlace(rows_.size(), -1);
    std::size_t kept = 0;
    for (std::size_t place = 0; place < rows_.size(); ++place) {
        if (gone[place])
            continue;
        newPlace[place] = static_cast<int>(kept);
        if (kept != place) {
            rows_[kept] = std::move(rows_[place]);
            if (keepSorted_)
                captionKeys_[kept] = std::move(captionKeys_[place]);
        }
        ++kept;
    }
    rows_.resize(kept);
    if (keepSorted_)
        captionKeys_.erase(captionKeys_.begin() + static_cast<std::ptrdiff_t>(kept), captionKeys_.end());
    for (int& place : order_)
        place = newPlace[static_cast<std::size_t>(place)];
}

void ListModel::Clear()
{
    beginResetModel();
    rows_.clear();
    order_.clear();
    captionKeys_.clear();
    inCaptionOrder_ = true;
    endResetModel();
    if (keepSorted_)
        SetSortState(0, Qt::AscendingOrder);
}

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

void ListModel::SortRows(int column, Qt::SortOrder order)
{
    std::vector<int> positions(order_.size());
    std::iota(positions.begin(), positions.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    const SortKey* key = static_cast<std::size_t>(column) < sortKeys_.size() && sortKeys_[static_cast<std::size_t>(column)]
                             ? &sortKeys_[static_cast<std::size_t>(column)]
                             : nullptr;
    if (key) {
        // Each row's number taken once, not once per comparison.
        std::vector<std::int64_t> numbers(order_.size());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = (*key)(At(static_cast<int>(i)));
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
            const std::int64_t x = numbers[static_cast<std::size_t>(a)];
            const std::int64_t y = numbers[static_cast<std::size_t>(b)];
            const int c = x != y ? (x < y ? -1 : 1) : CompareText(Cell(At(a), 0), Cell(At(b), 0));
            return ascending ? c < 0 : c > 0;
        });
    } else {
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
            const int c = compare_(Cell(At(a), column), Cell(At(b), column));
            return ascending ? c < 0 : c > 0;
        });
    }
    Reorder(positions);
    inCaptionOrder_ = false;
}

// Rows shown before `firstNew` are in caption order already: the new ones
// are sorted among themselves and each is placed after its equals by a
// binary search, so a batch costs its own sort and a search per row, not a
// sort of the whole list. Rows that a column sort has put in another order
// are all sorted anew.
void ListModel::SortInserted(std::size_t firstNew)
{
    if (!inCaptionOrder_)
        firstNew = 0;
    const auto less = [this](int a, int b) {
        return captionKeys_[static_cast<std::size_t>(order_[static_cast<std::size_t>(a)])].compare(
                   captionKeys_[static_cast<std::size_t>(order_[static_cast<std::size_t>(b)])])
               < 0;
    };
    std::vector<int> added(order_.size() - firstNew);
    std::iota(added.begin(), added.end(), static_cast<int>(firstNew));
    std::stable_sort(added.begin(), added.end(), less);
    std::vector<int> order;
    order.reserve(order_.size());
    int next = 0; // the next old row to place
    const int oldCount = static_cast<int>(firstNew);
    for (int row : added) {
        int low = next;
        int high = oldCount;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (less(row, mid))
                high = mid;
            else
                low = mid + 1;
        }
        for (; next < low; ++next)
            order.push_back(next);
        order.push_back(row);
    }
    for (; next < oldCount; ++next)
        order.push_back(next);
    Reorder(order);
    inCaptionOrder_ = true;
    SetSortState(0, Qt::AscendingOrder);
}

void ListModel::SortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0)
        return;
    SortRows(column, order);
    SetSortState(column, order);
}

void ListModel::ColumnClicked(int column)
{
    if (column < 0)
        return;
    if (column == clickedColumn_)
        clickedOrder_ = clickedOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        clickedOrder_ = Qt::AscendingOrder;
    clickedColumn_ = column;
    SortByColumn(column, clickedOrder_);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount())
        return {};
    const ListRow& row = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Cell(row, index.column());
    case Qt::DecorationRole:
        if (index.column() == 0 && row.imageIndex >= 0 && icons_)
            return icons_(row.imageIndex);
        return {};
    case Qt::TextAlignmentRole: {
        // Left-aligned cells give no alignment, so the icon views centre
        // their captions under the icons as they do by themselves.
        const std::size_t column = static_cast<std::size_t>(index.column());
        if (column < columns_.size() && !(columns_[column].alignment & Qt::AlignLeft))
            return QVariant::fromValue(columns_[column].alignment | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    const ListColumn& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    SortByColumn(column, order);
}

} // namespace platform
