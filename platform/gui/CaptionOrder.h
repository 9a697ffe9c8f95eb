#pragma once
// A list's rows in caption order, kept up to date as rows come, change and
// go, for a list that keeps itself sorted by caption (CompareText alone, as
// a list sorted by name is). Rows are named by place: the order in which
// they were stored, whatever order they are shown in.
//
// Beside the order it keeps, by place, whether a caption equals the one
// before it and whether it reads as a whole number, so that a sort by
// caption can take its ranks from here instead of comparing texts again.

#include "platform/gui/CellCompare.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class CaptionOrder {
public:
    using CaptionOf = std::function<QString(std::size_t place)>;

    const std::vector<int>& Places() const { return places_; }
    void Clear();

    // The places of `shown` sorted by `keys` (the caption keys by place);
    // equal captions keep their order in `shown`.
    void SortFrom(const std::vector<int>& shown, const std::vector<CellKey>& keys);
    // Takes in the places from firstNew up to total, which were stored
    // after every place in the order; each goes after its equals.
    void Merge(std::size_t firstNew, std::size_t total, const CaptionOf& caption);
    // `place`'s caption changed: it moves to its new caption's place, after
    // its equals.
    void Reposition(std::size_t place, std::size_t total, const CaptionOf& caption);
    // After a removal: `newPlace` gives each old place its new one, -1 for
    // one gone, and `kept` places stay.
    void CloseUp(const std::vector<int>& newPlace, std::size_t kept);

    // The rank of every place by caption (equal captions share one).
    void Ranks(std::vector<std::uint32_t>& ranks, std::size_t count) const;
    // Whether some caption reads as a whole number (which CompareCells
    // orders otherwise than the caption order does).
    bool AnyNumeric() const;

private:
    void NoteFacts(std::size_t count, const std::vector<CellKey>& keys);
    // Merge of a batch that is small beside the rows before it.
    void MergeFew(std::size_t firstNew, std::size_t total, const CaptionOf& caption);

    std::vector<int> places_;
    std::vector<bool> tiesPrevious_;
    std::vector<bool> numeric_;
};

} // namespace platform
