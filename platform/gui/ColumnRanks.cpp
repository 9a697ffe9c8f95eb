/*
 * Turns texts into integers that order the same way, so that a sort can compare numbers in place
 * of texts. TextRanks builds the comparison keys once, sorts positions by them and numbers the
 * runs of equal keys. CloseUp shifts ranks already stored when rows go, comparing no text again.
 */
#include "platform/gui/ColumnRanks.h"

#include "platform/gui/CellCompare.h"

#include <algorithm>
#include <numeric>

namespace platform {

std::vector<std::uint32_t> TextRanks(const std::vector<QString>& texts, RankBy by)
{
    std::vector<std::uint32_t> sorted(texts.size());
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::vector<std::uint32_t> rankOf(texts.size());
    // The rank rises only where a key differs from the one before it: "9", "10", "9" by Cells sort
    // as positions 0, 2, 1 and get the ranks 0, 1, 0.
    const auto rankBy = [&](const auto& compare) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0 && compare(sorted[i - 1], sorted[i]) != 0)
                ++rank;
            rankOf[sorted[i]] = rank;
        }
    };
    if (by == RankBy::Text) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString& text : texts)
            keys.push_back(CollationKey(text));
        rankBy([&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]); });
    } else {
        std::vector<CellKey> keys;
        keys.reserve(texts.size());
        for (const QString& text : texts)
            keys.emplace_back(text);
        rankBy([&](std::uint32_t a, std::uint32_t b) { return CompareCellKeys(keys[a], keys[b]); });
    }
    return rankOf;
}

void ColumnRanks::CloseUp(const std::vector<int>& newPlace, std::size_t kept)
{
    for (auto& [column, ranks] : ranks_) {
        if (ranks.size() != newPlace.size()) {
            ranks.clear();
            continue;
        }
        // Moving in place needs newPlace[place] <= place, or a rank not yet read would be
        // overwritten. Negative entries are dropped: {0, -1, 1} turns 5, 7, 6 into 5, 6.
        for (std::size_t place = 0; place < newPlace.size(); ++place)
            if (newPlace[place] >= 0)
                ranks[static_cast<std::size_t>(newPlace[place])] = ranks[place];
        ranks.resize(kept);
    }
}

} // namespace platform
