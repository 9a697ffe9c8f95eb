#pragma once
// The ranks a sort goes by: for each column, the rank of every place's text
// (equal texts share one), made once and kept until rows come or change.
// Ranks cost one text per distinct value of the column (the owner names
// the values, and TextRanks ranks their texts), not one comparison of
// texts per step of a sort, and a removal keeps them true of the rows that
// stay.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// How TextRanks compares the texts.
enum class RankBy {
    Cells, // CompareCells: whole numbers as numbers
    Text,  // CompareText alone
};

// The rank of each of `texts` (equal texts share one), sorted stably.
std::vector<std::uint32_t> TextRanks(const std::vector<QString>& texts, RankBy by);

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
