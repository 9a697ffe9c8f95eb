/*
 * Holds the rows of a list and shows them through a permutation: rows stay in storage in order of
 * arrival, each at its "place", and order_ maps a shown row to a place, so a sort moves no row
 * data. A sort turns a column into ranks by place, or into numbers taken from the rows, sorts the
 * shown positions by them and hands the result to Reorder, which carries selections along. Ranks
 * are cached by column until an append, a changed row or a clear drops them; a removal compacts
 * them instead. With caption sorting on, a second permutation, captionOrder_, is kept up to date
 * with two flags per place, and changes to the rows end by showing that order. Storage, order_,
 * captionOrder_, flags and ranks all speak of the same places, so whatever renumbers places must
 * renumber them together.
 */
#include "platform/gui/ListModel.h"

#include "platform/gui/SystemImageList.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace platform {

namespace {

// Up to this many runs of neighbouring rows a removal goes run by run, as
// the views like best; more go in one layout change.
constexpr std::size_t kRunsRemovedOneByOne = 8;

// Where the captions' ranks by CompareText alone are kept among the
// columns' ranks.
constexpr int kCaptionTextRanks = -1;

// False for "0" as well as for text that is no number or overflows, so those cells compare as
// text. *value is written in either case and is 0 whenever the result is false.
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
    // Built on the first use and then kept, so keys made at different times can be compared with
    // each other and agree with CompareText.
    static const QCollator collator = SystemCollator();
    return collator;
}

} // namespace

// A cell's text as CompareCells reads it: its number when it is a whole
// number other than 0, and its collation key, which compares as the text.
struct CellKey {
    // When this is false, number is 0 and means nothing.
    bool isNumber = false;
    qlonglong number = 0;
    QCollatorSortKey key;

    // The collation key is made for numbers too: a number beside a cell that is not one is
    // compared as text.
    explicit CellKey(const QString& text) : key(TheCollator().sortKey(text))
    {
        isNumber = ReadWholeNumber(text, &number);
    }
};

namespace {

// Compares as numbers only when both cells are numbers: "9" comes before "10", while "9" against
// "abc" goes by collation. Must keep the same rule as CompareCells, whose place it takes in
// ValueRanks.
int CompareKeys(const CellKey& a, const CellKey& b)
{
    if (a.isNumber && b.isNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    return a.key.compare(b.key);
}

} // namespace

// Uses the collator that makes the sort keys, so a binary search with this function fits an order
// that was sorted by keys.
int CompareText(const QString& a, const QString& b)
{
    return TheCollator().compare(a, b);
}

// The default comparison. It parses both texts on each call; ValueRanks avoids that by comparing
// prepared CellKeys while no other comparison is set.
int CompareCells(const QString& a, const QString& b)
{
    qlonglong x = 0;
    qlonglong y = 0;
    if (ReadWholeNumber(a, &x) && ReadWholeNumber(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    return CompareText(a, b);
}

// The default icon provider looks the image up when a cell is asked for its icon, not here.
ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent),
      compare_(CompareCells),
      icons_([](int index) { return SystemImageList::Instance().Icon(index); })
{
}

// A full reset, since the number of columns may change; views drop their selection on it. The
// rows, their order and the columns' sort keys stay.
void ListModel::SetColumns(std::vector<ListColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void ListModel::SetCompare(CellCompare compare)
{
    // Read before the move below, which leaves `compare` in an unspecified state. An empty
    // function brings the default comparison back.
    defaultCompare_ = !compare;
    compare_ = compare ? std::move(compare) : CellCompare(CompareCells);
}

// Gives a column a number to sort by, taken from the stored row instead of from the cell's text.
// An empty key returns the column to sorting by text.
void ListModel::SetColumnSortKey(int column, SortKey key)
{
    if (column < 0)
        return;
    // Columns skipped by the growth get empty functions, which SortsByNumber reads as "no number".
    if (sortKeys_.size() <= static_cast<std::size_t>(column))
        sortKeys_.resize(static_cast<std::size_t>(column) + 1);
    sortKeys_[static_cast<std::size_t>(column)] = std::move(key);
    ForgetRanks();
}

bool ListModel::SortsByNumber(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < sortKeys_.size()
           && sortKeys_[static_cast<std::size_t>(column)];
}

// Call it only for a column that SortsByNumber accepts; neither the index nor the function is
// checked here.
std::int64_t ListModel::StoredNumber(std::size_t place, int column) const
{
    return sortKeys_[static_cast<std::size_t>(column)](rows_[place]);
}

// Records which order is in force and tells listeners; it moves no rows. Callers reorder first, so
// a listener finds the rows already in the announced order.
void ListModel::SetSortState(int column, Qt::SortOrder order)
{
    if (column == sortColumn_ && order == sortOrder_)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    emit sortChanged();
}

// Switching off drops the caption order but leaves the rows as they are shown.
void ListModel::SetKeepSortedByCaption(bool keep)
{
    keepSorted_ = keep;
    captionOrder_.clear();
    ForgetRanks();
    if (!keep)
        return;
    // The rows as shown, sorted by caption; equal captions keep their order.
    std::vector<CellKey> keys;
    // One key per place, made once, so that the sort does not collate the texts again at each
    // comparison.
    keys.reserve(StoredCount());
    for (std::size_t place = 0; place < StoredCount(); ++place)
        keys.emplace_back(StoredText(place, 0));
    // Starts from the shown order, not from the places, because the stable sort keeps the starting
    // order among equal captions.
    captionOrder_ = order_;
    std::stable_sort(captionOrder_.begin(), captionOrder_.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)].key.compare(keys[static_cast<std::size_t>(b)].key) < 0;
    });
    NoteCaptionFacts(keys);
    ShowCaptionOrder();
    SetSortState(0, Qt::AscendingOrder);
}

// Needs captionOrder_ already sorted and `keys` indexed by place. A tie refers to the row before
// in caption order, not to the neighbour in storage: captions "b", "a", "a" at places 0, 1, 2 give
// the order 1, 2, 0, and only place 2 ties.
void ListModel::NoteCaptionFacts(const std::vector<CellKey>& keys)
{
    tiesPrevious_.assign(StoredCount(), false);
    numericCaption_.assign(StoredCount(), false);
    for (std::size_t i = 0; i < captionOrder_.size(); ++i) {
        const auto place = static_cast<std::size_t>(captionOrder_[i]);
        numericCaption_[place] = keys[place].isNumber;
        tiesPrevious_[place] =
            i > 0 && keys[static_cast<std::size_t>(captionOrder_[i - 1])].key.compare(keys[place].key) == 0;
    }
}

void ListModel::SetIconProvider(std::function<QIcon(int)> provider)
{
    icons_ = std::move(provider);
    // Without rows there is no valid index to report.
    if (!order_.empty())
        emit dataChanged(index(0, 0), index(RowCount() - 1, 0), {Qt::DecorationRole});
}

void ListModel::SetRowHint(std::function<QString(const ListRow&)> hint)
{
    rowHint_ = std::move(hint);
}

QString ListModel::RowHint(int row) const
{
    // rows_ is empty while RowCount is not when a subclass stores the rows itself; there is then
    // no ListRow to pass to the function.
    if (!rowHint_ || row < 0 || row >= RowCount() || rows_.empty())
        return {};
    return rowHint_(rows_[Place(row)]);
}

QString ListModel::Text(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return StoredText(Place(row), column);
}

// A negative index means no icon; data() then does not ask the provider.
int ListModel::ImageIndex(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    return StoredImageIndex(Place(row));
}

QString ListModel::StoredText(std::size_t place, int column) const
{
    const QStringList& texts = rows_[place].texts;
    // A row may hold fewer texts than there are columns; the missing cells read as empty.
    return column >= 0 && column < texts.size() ? texts.at(column) : QString();
}

// Identifies the cell's content for ValueRanks, which makes the text once per value: two places
// may share a value only if their texts in that column are equal. The place itself is different
// for each row, so here nothing is shared.
std::uint64_t ListModel::StoredValue(std::size_t place, int /*column*/) const
{
    return place;
}

// Survivors move down in their old order, which is the numbering CloseUpAfterRemoval gives them.
// With gone = {0, 1, 0, 0}, place 2 becomes 1, place 3 becomes 2, and three rows remain.
void ListModel::EraseStored(const std::vector<char>& gone)
{
    std::size_t kept = 0;
    for (std::size_t place = 0; place < rows_.size(); ++place) {
        if (gone[place])
            continue;
        // Until the first gap a row is already in its place, and moving it onto itself could lose
        // its contents.
        if (kept != place)
            rows_[kept] = std::move(rows_[place]);
        ++kept;
    }
    rows_.resize(kept);
}

// Costs a full append round, including dropped ranks and, in a list kept sorted, a merge; many
// rows are better passed to AppendRows together.
void ListModel::AppendRow(ListRow row)
{
    std::vector<ListRow> one;
    one.push_back(std::move(row));
    AppendRows(std::move(one));
}

void ListModel::AppendRows(std::vector<ListRow> rows)
{
    // An empty batch would announce a range whose last row lies before its first.
    if (rows.empty())
        return;
    BeginAppend(rows.size());
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    EndAppend();
}

// Call it before storing the rows, with the exact number to be stored, at least 1, and follow it
// with EndAppend. It notes where the new places start and announces the rows at the end of the
// shown list: with 3 shown and 2 added, rows 3 to 4.
void ListModel::BeginAppend(std::size_t count)
{
    appendFirst_ = StoredCount();
    const std::size_t first = order_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void ListModel::EndAppend()
{
    // A rank tells a cell's standing among all rows, so new rows can shift the old ranks.
    ForgetRanks();
    const std::size_t firstNew = appendFirst_;
    for (std::size_t place = firstNew; place < StoredCount(); ++place)
        order_.push_back(static_cast<int>(place));
    // The insertion must be closed before the rows move to their caption places, as Reorder
    // announces a layout change of its own.
    endInsertRows();
    if (keepSorted_) {
        MergeIntoCaptionOrder(firstNew);
        ShowCaptionOrder();
        SetSortState(0, Qt::AscendingOrder);
    }
}

// The new places are sorted among themselves by their collation keys and
// merged into the caption order: each by a binary search among the older
// rows while the batch is small beside them, by one pass over keys of all
// rows otherwise. Each new row goes after its equals.
void ListModel::MergeIntoCaptionOrder(std::size_t firstNew)
{
    const std::size_t total = StoredCount();
    const std::size_t added = total - firstNew;
    const std::size_t old = captionOrder_.size();
    std::vector<CellKey> newKeys;
    newKeys.reserve(added);
    for (std::size_t place = firstNew; place < total; ++place)
        newKeys.emplace_back(StoredText(place, 0));
    // Holds indices into newKeys, not places; the place is firstNew plus the index.
    std::vector<int> fresh(added);
    std::iota(fresh.begin(), fresh.end(), 0);
    std::stable_sort(fresh.begin(), fresh.end(), [&](int a, int b) {
        return newKeys[static_cast<std::size_t>(a)].key.compare(newKeys[static_cast<std::size_t>(b)].key) < 0;
    });

    // Growing keeps the flags of the older rows. Ties of the new rows are filled in once the
    // merged order is known.
    tiesPrevious_.resize(total, false);
    numericCaption_.resize(total, false);
    for (std::size_t i = 0; i < added; ++i)
        numericCaption_[firstNew + i] = newKeys[i].isNumber;
    std::vector<int> merged;
    merged.reserve(total);
    // Compares the estimated cost of the searches with that of one pass. For 1000 older rows the
    // factor is 10, so up to 99 new rows are searched for and 100 or more are merged. The test for
    // 0 keeps log2 from being taken of 0.
    const bool search = old > 0 && added * static_cast<std::size_t>(std::log2(static_cast<double>(old)) + 1) < old;
    if (search) {
        // The older rows before `next` are already copied. The new rows come in ascending order,
        // so each search can start there.
        std::size_t next = 0;
        for (int i : fresh) {
            const QString text = StoredText(firstNew + static_cast<std::size_t>(i), 0);
            const auto at =
                std::upper_bound(captionOrder_.begin() + static_cast<std::ptrdiff_t>(next), captionOrder_.end(), text,
                                 [&](const QString& t, int place) {
                                     // Compares texts directly: only a few older rows are looked
                                     // at, and keys for all of them would cost more than the
                                     // search saves.
                                     return CompareText(t, StoredText(static_cast<std::size_t>(place), 0)) < 0;
                                 });
            const auto upTo = static_cast<std::size_t>(at - captionOrder_.begin());
            // Older rows a, c, e and new rows b, d: b copies a, d copies c, and e follows after
            // the loop. For a second new row with the same caption the range is empty, so it lands
            // right behind the first.
            merged.insert(merged.end(), captionOrder_.begin() + static_cast<std::ptrdiff_t>(next), at);
            next = upTo;
            merged.push_back(static_cast<int>(firstNew) + i);
        }
        merged.insert(merged.end(), captionOrder_.begin() + static_cast<std::ptrdiff_t>(next), captionOrder_.end());
        // A new row ties or not with the row before it, and the row after
        // it now follows a new one.
        const auto tie = [&](std::size_t i) {
            const auto place = static_cast<std::size_t>(merged[i]);
            tiesPrevious_[place] =
                i > 0 && CompareText(StoredText(static_cast<std::size_t>(merged[i - 1]), 0), StoredText(place, 0)) == 0;
        };
        for (std::size_t i = 0; i < merged.size(); ++i) {
            // An older row behind another older row still has the same predecessor, so its flag
            // holds.
            if (static_cast<std::size_t>(merged[i]) < firstNew)
                continue;
            tie(i);
            if (i + 1 < merged.size() && static_cast<std::size_t>(merged[i + 1]) < firstNew)
                tie(i + 1);
        }
    } else {
        std::vector<CellKey> oldKeys;
        oldKeys.reserve(old);
        for (int place : captionOrder_)
            oldKeys.emplace_back(StoredText(static_cast<std::size_t>(place), 0));
        std::size_t a = 0;
        std::size_t b = 0;
        const CellKey* previous = nullptr;
        while (a < old || b < added) {
            const CellKey* key = nullptr;
            // An equal older row is taken first, which puts new rows after their equals. The test
            // of b comes first so that fresh is not read past its end; when a has reached its end,
            // the new row is taken.
            if (b == added
                || (a < old && newKeys[static_cast<std::size_t>(fresh[b])].key.compare(oldKeys[a].key) >= 0)) {
                key = &oldKeys[a];
                merged.push_back(captionOrder_[a++]);
            } else {
                key = &newKeys[static_cast<std::size_t>(fresh[b])];
                merged.push_back(static_cast<int>(firstNew) + fresh[b++]);
            }
            // The first row has no previous key and so ties with nothing.
            tiesPrevious_[static_cast<std::size_t>(merged.back())] = previous && previous->key.compare(key->key) == 0;
            previous = key;
        }
    }
    captionOrder_ = std::move(merged);
}

void ListModel::ShowCaptionOrder()
{
    // The caption order as positions of the rows shown now.
    std::vector<int> position(StoredCount());
    for (std::size_t i = 0; i < order_.size(); ++i)
        position[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
    // Reorder wants shown positions, not places. With order_ = {2, 0, 1} and captionOrder_ = {0,
    // 1, 2}, the positions by place are {1, 2, 0}, and that is the order passed on.
    std::vector<int> order(captionOrder_.size());
    for (std::size_t i = 0; i < captionOrder_.size(); ++i)
        order[i] = position[static_cast<std::size_t>(captionOrder_[i])];
    Reorder(order);
}

void ListModel::SetRow(int row, ListRow value)
{
    if (row < 0 || row >= RowCount() || rows_.empty())
        return;
    const std::size_t place = Place(row);
    rows_[place] = std::move(value);
    // Sent while the row is still at its old position; a move to its caption's place follows as a
    // separate layout change.
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    ForgetRanks();
    // The place must be out before the search: with its new caption it may no longer fit where it
    // stood, and upper_bound needs a sorted range.
    if (keepSorted_) {
        // Out of the caption order and back in at its caption's place.
        captionOrder_.erase(std::find(captionOrder_.begin(), captionOrder_.end(), static_cast<int>(place)));
        const QString text = StoredText(place, 0);
        const auto at =
            std::upper_bound(captionOrder_.begin(), captionOrder_.end(), text, [&](const QString& t, int other) {
                return CompareText(t, StoredText(static_cast<std::size_t>(other), 0)) < 0;
            });
        captionOrder_.insert(at, static_cast<int>(place));
        // The flags are worked out again for all rows, so in a list kept sorted one changed row
        // costs a key for each stored row.
        std::vector<CellKey> keys;
        keys.reserve(StoredCount());
        for (std::size_t p = 0; p < StoredCount(); ++p)
            keys.emplace_back(StoredText(p, 0));
        NoteCaptionFacts(keys);
        ShowCaptionOrder();
        SetSortState(0, Qt::AscendingOrder);
    }
}

// Takes shown rows in any order; duplicates and rows out of range are dropped. Both ways below
// first take the rows out of order_ and mark their places in `gone`, then close up the storage
// once.
void ListModel::RemoveRows(std::vector<int> rows)
{
    // Descending, so removing one run leaves the positions of the runs still to go unchanged. Rows
    // 7, 6, 3 make two runs: 6 to 7, then 3.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= RowCount(); }),
               rows.end());
    if (rows.empty())
        return;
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
            // Read before the erase, after which r would name another row. The storage itself is
            // untouched until all runs are gone, so the places left in order_ stay valid for views
            // that read between two removals.
            for (int r = first; r <= last; ++r)
                gone[Place(r)] = 1;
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
        // Set before the indexes are mapped, because index() checks the new positions against the
        // current row count.
        order_ = std::move(kept);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& old : from) {
            const int now = old.row() >= 0 && static_cast<std::size_t>(old.row()) < shownAt.size()
                                ? shownAt[static_cast<std::size_t>(old.row())]
                                : -1;
            // An invalid index makes the persistent index, and with it a selection of a removed
            // row, go away.
            to.append(now < 0 ? QModelIndex() : index(now, old.column()));
        }
        changePersistentIndexList(from, to);
        // The survivors close up before the views look again.
        CloseUpAfterRemoval(gone);
        emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
        return;
    }
    CloseUpAfterRemoval(gone);
}

// `gone` is indexed by the old places. The removed rows must already be out of order_, since they
// have no new place, but still be in captionOrder_, where their ties are needed.
void ListModel::CloseUpAfterRemoval(const std::vector<char>& gone)
{
    // Close the gaps in the storage; the ranks stay true of the rows that
    // stay.
    std::vector<int> newPlace(gone.size(), -1);
    int kept = 0;
    // With gone = {0, 1, 0} the new places are 0, -1, 1.
    for (std::size_t place = 0; place < gone.size(); ++place) {
        if (!gone[place])
            newPlace[place] = kept++;
    }
    const auto closeUp = [&](std::vector<std::uint32_t>& ranks) {
        // Ranks of another size do not describe these rows; cleared, they are made anew when next
        // needed.
        if (ranks.size() != gone.size()) {
            ranks.clear();
            return;
        }
        // Can be done in place because a new place is never above the old one. Ranks may now skip
        // numbers, which is harmless: only their order and equality count.
        for (std::size_t place = 0; place < gone.size(); ++place)
            if (newPlace[place] >= 0)
                ranks[static_cast<std::size_t>(newPlace[place])] = ranks[place];
        ranks.resize(static_cast<std::size_t>(kept));
    };
    for (auto& [column, ranks] : columnRanks_)
        closeUp(ranks);
    EraseStored(gone);
    for (int& place : order_)
        place = newPlace[static_cast<std::size_t>(place)];
    if (keepSorted_) {
        // A row ties with its new predecessor when it tied with every row
        // that went from between them: the order is sorted.
        std::vector<int> caption;
        caption.reserve(static_cast<std::size_t>(kept));
        std::vector<bool> ties(static_cast<std::size_t>(kept), false);
        std::vector<bool> numeric(static_cast<std::size_t>(kept), false);
        bool tiedAcrossGone = true;
        for (int place : captionOrder_) {
            const auto p = static_cast<std::size_t>(place);
            // Captions A, A, A without the middle one: the last ties across the gap with the
            // first. Captions A, B, B without the middle one: the removed B did not tie with A, so
            // the last B does not either.
            const bool tie = tiesPrevious_[p] && tiedAcrossGone;
            if (newPlace[p] < 0) {
                tiedAcrossGone = tie;
                continue;
            }
            const auto now = static_cast<std::size_t>(newPlace[p]);
            // The first survivor has no predecessor left, even if it tied with a removed row.
            ties[now] = !caption.empty() && tie;
            numeric[now] = numericCaption_[p];
            caption.push_back(newPlace[p]);
            tiedAcrossGone = true;
        }
        captionOrder_ = std::move(caption);
        tiesPrevious_ = std::move(ties);
        numericCaption_ = std::move(numeric);
    }
}

// The columns, sort keys, comparison and caption sorting stay in force.
void ListModel::Clear()
{
    beginResetModel();
    ClearStored();
    order_.clear();
    captionOrder_.clear();
    tiesPrevious_.clear();
    numericCaption_.clear();
    ForgetRanks();
    endResetModel();
    if (keepSorted_)
        SetSortState(0, Qt::AscendingOrder);
}

// order[i] is the position where the row that is to appear at i is shown now; `order` must name
// each shown row once.
void ListModel::Reorder(const std::vector<int>& order)
{
    // The inverse of `order`, from old shown position to new; these are not storage places.
    std::vector<int> newPlace(order.size());
    bool moved = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        newPlace[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        moved = moved || order[i] != static_cast<int>(i);
    }
    // An unchanged order sends no signals, so the views need not lay out again.
    if (!moved)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newPlace[static_cast<std::size_t>(old.row())], old.column());
    // Lets the selection and the current row follow their rows instead of staying at the same
    // positions.
    changePersistentIndexList(before, after);
    std::vector<int> shown(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        shown[i] = order_[static_cast<std::size_t>(order[i])];
    order_ = std::move(shown);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Reads the ranks off the caption order without comparing any text: flags false, true, false along
// the order give ranks 0, 0, 1.
void ListModel::CaptionOrderRanks(std::vector<std::uint32_t>& ranks) const
{
    ranks.assign(StoredCount(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < captionOrder_.size(); ++i) {
        const auto place = static_cast<std::size_t>(captionOrder_[i]);
        if (i > 0 && !tiesPrevious_[place])
            ++rank;
        ranks[place] = rank;
    }
}

// A shortcut for column 0. When it returns false, `ranks` is untouched and ColumnRanks falls back
// on ValueRanks.
bool ListModel::CaptionRanks(std::vector<std::uint32_t>& ranks)
{
    // Captions that read as whole numbers compare as numbers in a sort, not
    // as the text the caption order follows.
    if (!keepSorted_ || !defaultCompare_
        || std::find(numericCaption_.begin(), numericCaption_.end(), true) != numericCaption_.end())
        return false;
    CaptionOrderRanks(ranks);
    return true;
}

// Ranks by place: each distinct value of the column is made into text once,
// the texts are sorted by the comparison, and equal texts share a rank.
void ListModel::ValueRanks(int column, std::vector<std::uint32_t>& ranks, bool textOnly) const
{
    const std::size_t count = StoredCount();
    // A slot is one distinct value. If places 0 to 2 hold "10", "9", "10" and the equal cells
    // share a value, the slots are 0, 1, 0; the numeric sort gives slot 1 rank 0 and slot 0 rank
    // 1, so the ranks are 1, 0, 1.
    std::unordered_map<std::uint64_t, std::uint32_t> slotOf;
    std::vector<std::uint32_t> slotOfPlace(count);
    std::vector<std::size_t> first; // a place of each slot, in the order shown
    for (int place : order_) {
        const auto p = static_cast<std::size_t>(place);
        // The next free slot number is used only when the value is new; otherwise the entry keeps
        // its own.
        const auto [at, added] = slotOf.try_emplace(StoredValue(p, column), static_cast<std::uint32_t>(first.size()));
        if (added)
            first.push_back(p);
        slotOfPlace[p] = at->second;
    }
    std::vector<QString> texts;
    texts.reserve(first.size());
    for (std::size_t place : first)
        texts.push_back(StoredText(place, column));
    std::vector<std::uint32_t> sorted(first.size());
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::vector<std::uint32_t> slotRank(first.size());
    const auto rankBy = [&](const auto& compare) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            // Different values whose texts compare equal share a rank too, so a later stable sort
            // leaves their rows in the order shown.
            if (i > 0 && compare(sorted[i - 1], sorted[i]) != 0)
                ++rank;
            slotRank[sorted[i]] = rank;
        }
    };
    // Pure collation even for captions that read as numbers, and regardless of a comparison that
    // was set.
    if (textOnly) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString& text : texts)
            keys.push_back(TheCollator().sortKey(text));
        rankBy([&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]); });
    } else if (defaultCompare_) {
        std::vector<CellKey> keys;
        keys.reserve(texts.size());
        for (const QString& text : texts)
            keys.emplace_back(text);
        rankBy([&](std::uint32_t a, std::uint32_t b) { return CompareKeys(keys[a], keys[b]); });
    } else {
        rankBy([&](std::uint32_t a, std::uint32_t b) { return compare_(texts[a], texts[b]); });
    }
    ranks.resize(count);
    for (std::size_t place = 0; place < count; ++place)
        ranks[place] = slotRank[slotOfPlace[place]];
}

// Also ends the life of the references that ColumnRanks and CaptionTextRanks return; do not hold
// one across this call.
void ListModel::ForgetRanks()
{
    columnRanks_.clear();
}

// A missing entry starts out empty and is filled because its size differs from the row count. The
// size is the only test, so a change of texts with the same number of rows has to call
// ForgetRanks.
const std::vector<std::uint32_t>& ListModel::ColumnRanks(int column)
{
    std::vector<std::uint32_t>& ranks = columnRanks_[column];
    if (ranks.size() != StoredCount()) {
        if (column != 0 || !CaptionRanks(ranks))
            ValueRanks(column, ranks);
    }
    return ranks;
}

const std::vector<std::uint32_t>& ListModel::CaptionTextRanks()
{
    // The key cannot meet a real column, since SortByColumn refuses negative ones.
    std::vector<std::uint32_t>& ranks = columnRanks_[kCaptionTextRanks];
    if (ranks.size() == StoredCount())
        return ranks;
    if (keepSorted_)
        CaptionOrderRanks(ranks);
    else
        ValueRanks(0, ranks, true);
    return ranks;
}

void ListModel::SortRows(int column, Qt::SortOrder order)
{
    std::vector<int> positions(order_.size());
    std::iota(positions.begin(), positions.end(), 0);
    if (SortsByNumber(column)) {
        // Each row's number taken once, not once per comparison; rows of
        // one number by caption, in the same direction.
        const std::vector<std::uint32_t>& captions = CaptionTextRanks();
        // Pairs compare by number first and by caption rank second. For {5, 1}, {5, 0}, {3, 2} at
        // positions 0 to 2, ascending gives 2, 1, 0 and descending 0, 1, 2.
        std::vector<std::pair<std::int64_t, std::uint32_t>> keys(order_.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto place = static_cast<std::size_t>(order_[i]);
            keys[i] = {StoredNumber(place, column), captions[place]};
        }
        const auto key = [&](int position) { return keys[static_cast<std::size_t>(position)]; };
        if (order == Qt::AscendingOrder)
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return key(a) < key(b); });
        else
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return key(a) > key(b); });
        Reorder(positions);
        return;
    }
    const std::vector<std::uint32_t>& ranks = ColumnRanks(column);
    const auto rankAt = [&](int position) {
        return ranks[static_cast<std::size_t>(order_[static_cast<std::size_t>(position)])];
    };
    // Descending uses the opposite comparison rather than a reversed result, so equal cells keep
    // their shown order both ways. Sorting by one column and then by another therefore leaves ties
    // of the second in the order of the first.
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return rankAt(a) < rankAt(b); });
    else
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return rankAt(a) > rankAt(b); });
    Reorder(positions);
}

// In a list kept sorted by caption this order lasts until the next append or changed row, which
// brings the caption order back.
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
    // The direction depends on the last clicked column, not on the order in force. After a click
    // on column 0, clicks on 2, 2, 0 sort ascending, descending, ascending.
    if (column == clickedColumn_)
        clickedOrder_ = clickedOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        clickedOrder_ = Qt::AscendingOrder;
    clickedColumn_ = column;
    SortByColumn(column, clickedOrder_);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : RowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    // At least one column even before SetColumns, so column 0 can still show caption and icon.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return StoredText(Place(index.row()), index.column());
    case Qt::DecorationRole:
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
    // Also covers the single column reported while columns_ is empty; it has no caption.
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
    // The last flag tells a tree view that it need not look for children.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Qt's own entry for sorting takes the same path as a header click, so the sort state stays true.
void ListModel::sort(int column, Qt::SortOrder order)
{
    SortByColumn(column, order);
}

} // namespace platform
