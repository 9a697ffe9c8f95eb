#include "platform/gui/CaptionOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
// rows while the batch is small beside them, by one pass over keys of all
// rows otherwise. Each new row goes after its equals.
void CaptionOrder::Merge(std::size_t firstNew, std::size_t total, const CaptionOf& caption)
{
    const std::size_t added = total - firstNew;
    const std::size_t old = places_.size();
    std::vector<CellKey> newKeys;
    newKeys.reserve(added);
    for (std::size_t place = firstNew; place < total; ++place)
        newKeys.emplace_back(caption(place));
    std::vector<int> fresh(added);
    std::iota(fresh.begin(), fresh.end(), 0);
    std::stable_sort(fresh.begin(), fresh.end(), [&](int a, int b) {
        return newKeys[static_cast<std::size_t>(a)].key.compare(newKeys[static_cast<std::size_t>(b)].key) < 0;
    });

    tiesPrevious_.resize(total, false);
    numeric_.resize(total, false);
    for (std::size_t i = 0; i < added; ++i)
        numeric_[firstNew + i] = newKeys[i].isNumber;
    std::vector<int> merged;
    merged.reserve(total);
    const bool search = old > 0 && added * static_cast<std::size_t>(std::log2(static_cast<double>(old)) + 1) < old;
    if (search) {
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
    } else {
        std::vector<CellKey> oldKeys;
        oldKeys.reserve(old);
        for (int place : places_)
            oldKeys.emplace_back(caption(static_cast<std::size_t>(place)));
        std::size_t a = 0;
        std::size_t b = 0;
        const CellKey* previous = nullptr;
        while (a < old || b < added) {
            const CellKey* key = nullptr;
            if (b == added
                || (a < old && newKeys[static_cast<std::size_t>(fresh[b])].key.compare(oldKeys[a].key) >= 0)) {
                key = &oldKeys[a];
                merged.push_back(places_[a++]);
            } else {
                key = &newKeys[static_cast<std::size_t>(fresh[b])];
                merged.push_back(static_cast<int>(firstNew) + fresh[b++]);
            }
            tiesPrevious_[static_cast<std::size_t>(merged.back())] = previous && previous->key.compare(key->key) == 0;
            previous = key;
        }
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
