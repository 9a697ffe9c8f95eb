#include "platform/gui/CaptionOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace platform {

void CaptionOrder::Clear()
{
    places_.clear();
    tiesPrevious_.clear();
    numeric_.clear();
}

void CaptionOrder::SortFrom(const std::vector<int>& shown, const std::vector<CellKey>& keys)
{
    places_ = shown;
    std::stable_sort(places_.begin(), places_.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)].key.compare(keys[static_cast<std::size_t>(b)].key) < 0;
    });
    NoteFacts(keys.size(), keys);
}

void CaptionOrder::NoteFacts(std::size_t count, const std::vector<CellKey>& keys)
{
    tiesPrevious_.assign(count, false);
    numeric_.assign(count, false);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const auto place = static_cast<std::size_t>(places_[i]);
        numeric_[place] = keys[place].isNumber;
        tiesPrevious_[place] =
            i > 0 && keys[static_cast<std::size_t>(places_[i - 1])].key.compare(keys[place].key) == 0;
    }
}

// The new places are sorted among themselves by their collation keys and
// merged into the caption order: each by a binary search among the older
// rows while the batch is small beside them, by one pass over the rows
// otherwise. Each new row goes after its equals.
//
// The pass holds few keys at once, since a key costs more than its row in
// a compact list: the new places are sorted in runs, each run on the keys
// of its own rows only, and the runs and the older rows are then merged on
// the keys of their first rows, each made again as its row comes up.
void CaptionOrder::Merge(std::size_t firstNew, std::size_t total, const CaptionOf& caption)
{
    const std::size_t added = total - firstNew;
    const std::size_t old = places_.size();
    tiesPrevious_.resize(total, false);
    numeric_.resize(total, false);
    const bool search = old > 0 && added * static_cast<std::size_t>(std::log2(static_cast<double>(old)) + 1) < old;
    if (search) {
        MergeFew(firstNew, total, caption);
        return;
    }
    constexpr std::size_t kRun = std::size_t{1} << 16;
    // Offsets from firstNew, sorted within each run.
    std::vector<int> sorted(added);
    std::iota(sorted.begin(), sorted.end(), 0);
    for (std::size_t first = 0; first < added; first += kRun) {
        const std::size_t end = std::min(added, first + kRun);
        std::vector<CellKey> keys;
        keys.reserve(end - first);
        for (std::size_t i = first; i < end; ++i) {
            keys.emplace_back(caption(firstNew + i));
            numeric_[firstNew + i] = keys.back().isNumber;
        }
        const auto keyOf = [&](int i) -> const QCollatorSortKey& {
            return keys[static_cast<std::size_t>(i) - first].key;
        };
        std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(first),
                         sorted.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](int a, int b) { return keyOf(a).compare(keyOf(b)) < 0; });
        if (old == 0 && end == added && first == 0) {
            // One run and nothing before it: the order is made.
            places_.resize(added);
            for (std::size_t i = 0; i < added; ++i) {
                places_[i] = static_cast<int>(firstNew) + sorted[i];
                tiesPrevious_[firstNew + static_cast<std::size_t>(sorted[i])] =
                    i > 0 && keyOf(sorted[i - 1]).compare(keyOf(sorted[i])) == 0;
            }
            return;
        }
    }

    // Source 0: the older rows in their order; then the runs, in the order
    // their rows were stored, so that equal captions keep that order.
    struct Source {
        std::size_t next;
        std::size_t end;
    };
    std::vector<Source> sources{{0, old}};
    for (std::size_t first = 0; first < added; first += kRun)
        sources.push_back({first, std::min(added, first + kRun)});
    const auto placeOf = [&](std::size_t source) {
        const Source& from = sources[source];
        return source == 0 ? static_cast<std::size_t>(places_[from.next])
                           : firstNew + static_cast<std::size_t>(sorted[from.next]);
    };
    std::vector<std::optional<QCollatorSortKey>> heads(sources.size());
    // The heap's top is the source with the least first caption, the
    // earlier source among equals.
    const auto after = [&](std::size_t a, std::size_t b) {
        const int order = heads[a]->compare(*heads[b]);
        return order > 0 || (order == 0 && a > b);
    };
    std::vector<std::size_t> heap;
    for (std::size_t source = 0; source < sources.size(); ++source) {
        if (sources[source].next < sources[source].end) {
            heads[source].emplace(CollationKey(caption(placeOf(source))));
            heap.push_back(source);
        }
    }
    std::make_heap(heap.begin(), heap.end(), after);
    std::vector<int> merged;
    merged.reserve(total);
    std::optional<QCollatorSortKey> previous;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), after);
        const std::size_t source = heap.back();
        heap.pop_back();
        const std::size_t place = placeOf(source);
        merged.push_back(static_cast<int>(place));
        tiesPrevious_[place] = previous && previous->compare(*heads[source]) == 0;
        previous = std::move(heads[source]);
        heads[source].reset();
        if (++sources[source].next < sources[source].end) {
            heads[source].emplace(CollationKey(caption(placeOf(source))));
            heap.push_back(source);
            std::push_heap(heap.begin(), heap.end(), after);
        }
    }
    places_ = std::move(merged);
}

void CaptionOrder::MergeFew(std::size_t firstNew, std::size_t total, const CaptionOf& caption)
{
    const std::size_t added = total - firstNew;
    std::vector<CellKey> newKeys;
    newKeys.reserve(added);
    for (std::size_t place = firstNew; place < total; ++place)
        newKeys.emplace_back(caption(place));
    std::vector<int> fresh(added);
    std::iota(fresh.begin(), fresh.end(), 0);
    std::stable_sort(fresh.begin(), fresh.end(), [&](int a, int b) {
        return newKeys[static_cast<std::size_t>(a)].key.compare(newKeys[static_cast<std::size_t>(b)].key) < 0;
    });
    for (std::size_t i = 0; i < added; ++i)
        numeric_[firstNew + i] = newKeys[i].isNumber;
    std::vector<int> merged;
    merged.reserve(total);
    std::size_t next = 0;
    for (int i : fresh) {
        const QString text = caption(firstNew + static_cast<std::size_t>(i));
        const auto at = std::upper_bound(places_.begin() + static_cast<std::ptrdiff_t>(next), places_.end(), text,
                                         [&](const QString& t, int place) {
                                             return CompareText(t, caption(static_cast<std::size_t>(place))) < 0;
                                         });
        const auto upTo = static_cast<std::size_t>(at - places_.begin());
        merged.insert(merged.end(), places_.begin() + static_cast<std::ptrdiff_t>(next), at);
        next = upTo;
        merged.push_back(static_cast<int>(firstNew) + i);
    }
    merged.insert(merged.end(), places_.begin() + static_cast<std::ptrdiff_t>(next), places_.end());
    // A new row ties or not with the row before it, and the row after
    // it now follows a new one.
    const auto tie = [&](std::size_t i) {
        const auto place = static_cast<std::size_t>(merged[i]);
        tiesPrevious_[place] =
            i > 0 && CompareText(caption(static_cast<std::size_t>(merged[i - 1])), caption(place)) == 0;
    };
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (static_cast<std::size_t>(merged[i]) < firstNew)
            continue;
        tie(i);
        if (i + 1 < merged.size() && static_cast<std::size_t>(merged[i + 1]) < firstNew)
            tie(i + 1);
    }
    places_ = std::move(merged);
}

void CaptionOrder::Reposition(std::size_t place, std::size_t total, const CaptionOf& caption)
{
    places_.erase(std::find(places_.begin(), places_.end(), static_cast<int>(place)));
    const QString text = caption(place);
    const auto at = std::upper_bound(places_.begin(), places_.end(), text, [&](const QString& t, int other) {
        return CompareText(t, caption(static_cast<std::size_t>(other))) < 0;
    });
    places_.insert(at, static_cast<int>(place));
    std::vector<CellKey> keys;
    keys.reserve(total);
    for (std::size_t p = 0; p < total; ++p)
        keys.emplace_back(caption(p));
    NoteFacts(total, keys);
}

void CaptionOrder::CloseUp(const std::vector<int>& newPlace, std::size_t kept)
{
    // A row ties with its new predecessor when it tied with every row that
    // went from between them: the order is sorted.
    std::vector<int> places;
    places.reserve(kept);
    std::vector<bool> ties(kept, false);
    std::vector<bool> numeric(kept, false);
    bool tiedAcrossGone = true;
    for (int place : places_) {
        const auto p = static_cast<std::size_t>(place);
        const bool tie = tiesPrevious_[p] && tiedAcrossGone;
        if (newPlace[p] < 0) {
            tiedAcrossGone = tie;
            continue;
        }
        const auto now = static_cast<std::size_t>(newPlace[p]);
        ties[now] = !places.empty() && tie;
        numeric[now] = numeric_[p];
        places.push_back(newPlace[p]);
        tiedAcrossGone = true;
    }
    places_ = std::move(places);
    tiesPrevious_ = std::move(ties);
    numeric_ = std::move(numeric);
}

void CaptionOrder::Ranks(std::vector<std::uint32_t>& ranks, std::size_t count) const
{
    ranks.assign(count, 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const auto place = static_cast<std::size_t>(places_[i]);
        if (i > 0 && !tiesPrevious_[place])
            ++rank;
        ranks[place] = rank;
    }
}

bool CaptionOrder::AnyNumeric() const
{
    return std::find(numeric_.begin(), numeric_.end(), true) != numeric_.end();
}

} // namespace platform
