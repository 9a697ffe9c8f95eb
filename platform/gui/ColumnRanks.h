#pragma once
// The ranks a sort goes by: for each column, the rank of every place's text
// (equal texts share one), made once and kept until rows come or change.
// Ranks cost one text per distinct value of the column (the owner names
// the values), not one comparison of texts per step of a sort, and a
// removal keeps them true of the rows that stay.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace platform {

// How ValueRanks compares the texts.
enum class RankBy {
    Cells, // CompareCells: whole numbers as numbers
    Text,  // CompareText alone
};

struct RankSource {
    // The places, in the order shown; equal texts come first in this order.
    const std::vector<int>& shown;
    // The place's value in the column: places of one value show one text.
    std::function<std::uint64_t(std::size_t place)> value;
    std::function<QString(std::size_t place)> text;
};

// The ranks by place of `count` places: each distinct value made into text
// once, the texts sorted, equal texts sharing a rank.
void ValueRanks(const RankSource& source, std::size_t count, RankBy by, std::vector<std::uint32_t>& ranks);

class ColumnRanks {
public:
    // Where the ranks of `column` are kept; empty (or of another size than
    // the places) until made.
    std::vector<std::uint32_t>& Of(int column) { return ranks_[column]; }
    void Forget() { ranks_.clear(); }
    // After a removal, as CaptionOrder::CloseUp.
    void CloseUp(const std::vector<int>& newPlace, std::size_t kept);

private:
    std::unordered_map<int, std::vector<std::uint32_t>> ranks_;
};

} // namespace platform
