// The free-memory figure of the about box, from two sides. The input as a
// meminfo text of any bytes: the figure is a whole percentage from 0 to 100,
// or nothing. The input as a recipe: a meminfo text written here from
// numbers chosen by the input, among lines of other keys and lookalikes, in
// any order and spacing; the figure must be the share that those known
// numbers give, and nothing when a line was left out or the total is 0.

#include "main_program/windows/AboutFigures.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Mismatch(const char* what, std::string_view text, std::optional<int> got)
{
    if (got)
        std::fprintf(stderr, "meminfo: %s (the figure is %d)\n", what, *got);
    else
        std::fprintf(stderr, "meminfo: %s (no figure)\n", what);
    std::fprintf(stderr, "--- text ---\n%.*s\n--- end ---\n", static_cast<int>(text.size()), text.data());
    std::abort();
}

// Keys of a real meminfo, and lines that look like the two the figure
// reads but are not them.
constexpr std::array<std::string_view, 14> kOtherKeys = {
    "MemFree",     "Buffers",      "Cached",        "SwapTotal", "SwapFree",  "HugePages_Total", "Hugepagesize",
    "CommitLimit", "MemTotalSwap", "MemAvailable2", "memtotal",  " MemTotal", "XMemAvailable",   "MemAvailabl",
};

std::uint64_t Number(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<std::uint64_t>(0, 100);
    case 1: return in.ConsumeIntegralInRange<std::uint64_t>(0, std::uint64_t{1} << 40); // a machine's size
    case 2: return UINT64_MAX - in.ConsumeIntegralInRange<std::uint64_t>(0, 1000);
    default: return in.ConsumeIntegral<std::uint64_t>();
    }
}

std::string Blanks(FuzzedDataProvider& in)
{
    std::string blanks;
    for (int n = in.ConsumeIntegralInRange(0, 12); n > 0; --n)
        blanks += in.ConsumeBool() ? ' ' : '\t';
    return blanks;
}

std::string Line(FuzzedDataProvider& in, std::string_view key, std::uint64_t value)
{
    std::string line(key);
    line += ':';
    line += Blanks(in);
    line += std::to_string(value);
    if (in.ConsumeBool())
        line += " kB";
    return line;
}

// Whether got is the share, rounded down and at most 100, of available in
// total: got * total <= available * 100 < (got + 1) * total below 100.
bool IsTheShare(int got, std::uint64_t total, std::uint64_t available)
{
    __extension__ typedef unsigned __int128 Wide;
    if (got < 0 || got > 100)
        return false;
    if (available >= total)
        return got == 100;
    const Wide hundredfold = Wide{available} * 100;
    return Wide{static_cast<std::uint64_t>(got)} * total <= hundredfold
           && hundredfold < Wide{static_cast<std::uint64_t>(got) + 1} * total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    if (const std::optional<int> percent = dustrel::FreeMemoryPercent(raw); percent && (*percent < 0 || *percent > 100))
        Mismatch("a percentage outside 0 to 100", raw, percent);

    FuzzedDataProvider in(data, size);
    const std::uint64_t total = Number(in);
    const std::uint64_t available = Number(in);
    const bool withTotal = in.ConsumeIntegralInRange(0, 7) != 0;
    const bool withAvailable = in.ConsumeIntegralInRange(0, 7) != 0;
    std::vector<std::string> lines;
    for (int n = in.ConsumeIntegralInRange(0, 12); n > 0; --n)
        lines.push_back(
            Line(in, kOtherKeys[in.ConsumeIntegralInRange<std::size_t>(0, kOtherKeys.size() - 1)], Number(in)));
    const auto insert = [&](std::string line) {
        lines.insert(lines.begin()
                         + in.ConsumeIntegralInRange<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(lines.size())),
                     std::move(line));
    };
    if (withTotal)
        insert(Line(in, "MemTotal", total));
    if (withAvailable)
        insert(Line(in, "MemAvailable", available));
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    if (!text.empty() && in.ConsumeBool())
        text.pop_back(); // the last line without its end

    const std::optional<int> percent = dustrel::FreeMemoryPercent(text);
    if (!withTotal || !withAvailable || total == 0) {
        if (percent)
            Mismatch("a figure where a line is missing or the total is 0", text, percent);
    } else if (!percent) {
        Mismatch("no figure from both lines", text, percent);
    } else if (!IsTheShare(*percent, total, available)) {
        Mismatch("not the share of the numbers written", text, percent);
    }
    return 0;
}
