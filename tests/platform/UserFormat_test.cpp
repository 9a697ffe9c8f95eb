/*
 * Runs number grouping and date patterns over tables of cases. INSTANTIATE_TEST_SUITE_P turns each
 * table entry into a test of its own, which reads its input and expected text through GetParam(),
 * so a new case needs only a new entry.
 */
#include "platform/files/UserFormat.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {
using testsupport::PrintTo;

struct GroupCase {
    std::int64_t value;
    const char* separator;
    const char* expected;
};

class FormatGroupedTest : public testing::TestWithParam<GroupCase> {};

TEST_P(FormatGroupedTest, GroupsByThree)
{
    EXPECT_EQ(platform::FormatGrouped(GetParam().value, GetParam().separator), GetParam().expected);
}

// The sign does not count as a digit: -999 stays whole and does not become "-,999". The smallest
// 64-bit value has a magnitude one above the largest positive one, so it cannot simply be negated
// first. U+202F takes three bytes in UTF-8, which is why the separator is a string.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGroupedTest,
    testing::Values(GroupCase{0, ",", "0"}, GroupCase{999, ",", "999"}, GroupCase{1000, ",", "1,000"},
                    GroupCase{1234567, ",", "1,234,567"}, GroupCase{-1234, ",", "-1,234"}, GroupCase{-999, ",", "-999"},
                    GroupCase{4294967796LL, ".", "4.294.967.796"}, GroupCase{1234567, "\u202f", "1\u202f234\u202f567"},
                    GroupCase{std::numeric_limits<std::int64_t>::min(), ",", "-9,223,372,036,854,775,808"}));

struct DateCase {
    const char* pattern;
    const char* expected;
};

class FormatDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(FormatDateTest, FollowsThePattern)
{
    // Friday, 9 May 1997.
    EXPECT_EQ(platform::FormatDate(1997, 5, 9, 5, GetParam().pattern), GetParam().expected);
}

// Day 9 and month 5 have one digit each, so "d" and "dd" give different text. Quoted text is
// copied as it stands, and a doubled quote yields one quote, both inside quoted text and outside
// it.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDateTest,
                         testing::Values(DateCase{"M/d/yy", "5/9/97"}, DateCase{"dd.MM.yyyy", "09.05.1997"},
                                         DateCase{"yyyy-MM-dd", "1997-05-09"}, DateCase{"d MMM yyyy", "9 May 1997"},
                                         DateCase{"dddd, MMMM d, yyyy", "Friday, May 9, 1997"},
                                         DateCase{"ddd d'th' MMM", "Fri 9th May"},
                                         DateCase{"d 'o''clock' ''", "9 o'clock '"}));

} // namespace
