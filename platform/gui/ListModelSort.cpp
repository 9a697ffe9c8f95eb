// Sorting the list: by a column's ranks, by a number of the row's own, and
// keeping the rows in caption order.

#include "platform/gui/ListModel.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// Where the captions' ranks by CompareText alone are kept among the
// columns' ranks.
constexpr int kCaptionTextRanks = -1;

} // namespace

CaptionOrder::CaptionOf ListModel::Caption() const
{
    return [this](std::size_t place) { return StoredText(place, 0); };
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
    captionOrder_.Clear();
    ranks_.Forget();
    if (!keep)
        return;
    // The rows as shown, sorted by caption; equal captions keep their order.
    std::vector<CellKey> keys;
    keys.reserve(StoredCount());
    for (std::size_t place = 0; place < StoredCount(); ++place)
        keys.emplace_back(StoredText(place, 0));
    captionOrder_.SortFrom(order_, keys);
    ShowCaptionOrder();
    SetSortState(0, Qt::AscendingOrder);
}

void ListModel::ShowCaptionOrder()
{
    // The caption order as positions of the rows shown now.
    const std::vector<int>& caption = captionOrder_.Places();
    std::vector<int> position(StoredCount());
    for (std::size_t i = 0; i < order_.size(); ++i)
        position[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
    std::vector<int> order(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i)
        order[i] = position[static_cast<std::size_t>(caption[i])];
    Reorder(order);
}

// Ranks by place: each distinct value of the column is made into text once,
// the texts are ranked, and places of equal texts share a rank.
void ListModel::MakeValueRanks(int column, RankBy by, std::vector<std::uint32_t>& ranks) const
{
    const std::size_t count = StoredCount();
    std::unordered_map<std::uint64_t, std::uint32_t> slotOf;
    std::vector<std::uint32_t> slotOfPlace(count);
    std::vector<QString> texts; // of each slot, in the order shown
    for (int place : order_) {
        const auto p = static_cast<std::size_t>(place);
        const auto [at, added] = slotOf.try_emplace(StoredValue(p, column), static_cast<std::uint32_t>(texts.size()));
        if (added)
            texts.push_back(StoredText(p, column));
        slotOfPlace[p] = at->second;
    }
    const std::vector<std::uint32_t> slotRank = TextRanks(texts, by);
    ranks.resize(count);
    for (std::size_t place = 0; place < count; ++place)
        ranks[place] = slotRank[slotOfPlace[place]];
}

const std::vector<std::uint32_t>& ListModel::RanksOf(int column)
{
    std::vector<std::uint32_t>& ranks = ranks_.Of(column);
    if (ranks.size() == StoredCount())
        return ranks;
    // Captions kept in order give their ranks from it, unless some read as
    // whole numbers, which a sort compares as numbers, not as the text the
    // caption order follows.
    if (column == 0 && keepSorted_ && !captionOrder_.AnyNumeric())
        captionOrder_.Ranks(ranks, StoredCount());
    else
        MakeValueRanks(column, RankBy::Cells, ranks);
    return ranks;
}

const std::vector<std::uint32_t>& ListModel::CaptionTextRanks()
{
    std::vector<std::uint32_t>& ranks = ranks_.Of(kCaptionTextRanks);
    if (ranks.size() == StoredCount())
        return ranks;
    if (keepSorted_)
        captionOrder_.Ranks(ranks, StoredCount());
    else
        MakeValueRanks(0, RankBy::Text, ranks);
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
    const std::vector<std::uint32_t>& ranks = RanksOf(column);
    const auto rankAt = [&](int position) {
        return ranks[static_cast<std::size_t>(order_[static_cast<std::size_t>(position)])];
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return rankAt(a) < rankAt(b); });
    else
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return rankAt(a) > rankAt(b); });
    Reorder(positions);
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

void ListModel::sort(int column, Qt::SortOrder order)
{
    SortByColumn(column, order);
}

} // namespace platform
