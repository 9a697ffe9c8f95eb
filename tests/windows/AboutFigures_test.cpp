// The about box's figures: the memory figure with its single comma, and the
// free share of memory read from a /proc/meminfo text.

#include "main_program/windows/AboutFigures.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {
using testsupport::PrintTo;

struct MemoryCase {
    std::uint64_t bytes;
    const char* figure;
};

constexpr std::uint64_t KB = 1024;

const MemoryCase kMemoryCases[] = {
    {33554432, "32,768 KB"},
    {8388608, "8,192 KB"},
    {655360, ",640 KB"},
    {65536 * KB, "65,536 KB"},
    {1048576 * KB, "1048,576 KB"},
    {16 * KB * 1048576, "16777,216 KB"},
    {1000 * KB, "1,000 KB"},
    // The remainder below a kilobyte is dropped, not rounded.
    {1000 * KB + 1023, "1,000 KB"},
    {5 * KB, ",5 KB"},
    {0, ",0 KB"},
};

class MemoryFigure : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryFigure, HasOneCommaBeforeTheLastThreeDigits)
{
    EXPECT_EQ(dustrel::FormatMemoryFigure(GetParam().bytes), GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoryFigure, testing::ValuesIn(kMemoryCases));

struct MeminfoCase {
    const char* name;
    const char* text;
    std::optional<int> percent;
};

const MeminfoCase kMeminfoCases[] = {
    {"half", "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    8000000 kB\n", 50},
    {"rounded_down", "MemTotal: 3 kB\nMemAvailable: 2 kB\n", 66},
    {"nothing_available", "MemTotal: 1000 kB\nMemAvailable: 0 kB\n", 0},
    {"all_available", "MemAvailable: 1000 kB\nMemTotal: 1000 kB\n", 100},
    // MemFree is not what is available: a kernel without MemAvailable gives
    // no figure rather than a wrong one.
    {"no_available_line", "MemTotal: 1000 kB\nMemFree: 500 kB\n", std::nullopt},
    {"no_total_line", "MemAvailable: 500 kB\n", std::nullopt},
    {"zero_total", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", std::nullopt},
    {"damaged_number", "MemTotal: lots kB\nMemAvailable: 5 kB\n", std::nullopt},
    {"key_only_as_prefix", "MemTotalX: 10 kB\nMemTotal: 200 kB\nMemAvailable: 50 kB", 25},
    {"empty", "", std::nullopt},
    // Found by fuzzing: a hundred times the figure no longer fit 64 bits.
    {"figures_near_the_64_bit_limit", "MemTotal: 18446744073709551615 kB\nMemAvailable: 9223372036854775807 kB\n", 49},
};

class FreeMemory : public testing::TestWithParam<MeminfoCase> {};

TEST_P(FreeMemory, IsTheAvailableShareOfTheTotal)
{
    EXPECT_EQ(dustrel::FreeMemoryPercent(GetParam().text), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeMemory, testing::ValuesIn(kMeminfoCases),
                         [](const testing::TestParamInfo<MeminfoCase>& test) { return test.param.name; });

TEST(MachineFigures, TotalMemoryAgreesWithTheKernelsMeminfo)
{
    std::ifstream in("/proc/meminfo");
    if (!in)
        GTEST_SKIP() << "no /proc/meminfo";
    std::string key;
    std::uint64_t totalKb = 0;
    while (in >> key && key != "MemTotal:")
        in.ignore(1 << 16, '\n');
    ASSERT_TRUE(in >> totalKb);
    EXPECT_EQ(dustrel::TotalPhysicalMemory() / 1024, totalKb);
}

TEST(MachineFigures, FreeResourcesAreAPercentage)
{
    const auto percent = dustrel::FreeResourcesPercent();
    ASSERT_TRUE(percent.has_value());
    EXPECT_GE(*percent, 0);
    EXPECT_LE(*percent, 100);
}

} // namespace
