// Any bytes as /proc/meminfo: the free-memory figure is a whole percentage
// from 0 to 100, or nothing; and it is the figure that the two lines it
// reads give when they stand alone.

#include "main_program/windows/AboutFigures.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// It never returns, so code after a failed check can rely on the checked condition.
[[noreturn]] void Mismatch(const char* what, std::string_view text)
{
    std::fprintf(stderr, "meminfo: %s\n--- input ---\n%.*s\n--- end ---\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// The number on the first line "<key>:", read independently of the reader.
std::optional<std::uint64_t> Kilobytes(std::string_view text, std::string_view key)
{
    std::size_t pos = 0;
    // The test is `<=` and not `<` because `pos` moves one past `end`. Text without a final
    // newline still has its last line read, and then `pos` becomes size + 1 and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The size test must come before the index. The colon test keeps a longer name that merely
        // begins with the key from matching.
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        const std::size_t digits = line.find_first_not_of(" \t");
        // The first line with the key decides: if it holds no readable number the result is
        // nothing, even when a later line repeats the key.
        if (digits == std::string_view::npos)
            return std::nullopt;
        line.remove_prefix(digits);
        std::uint64_t value = 0;
        // An unsigned target makes from_chars refuse a sign, and a number above 64 bits comes back
        // as an error. Text after the digits is ignored, so "8000 kB" gives 8000.
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc() || rest == line.data())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> percent = dustrel::FreeMemoryPercent(text);
    if (percent && (*percent < 0 || *percent > 100))
        Mismatch("a percentage outside 0 to 100", text);

    const auto total = Kilobytes(text, "MemTotal");
    const auto available = Kilobytes(text, "MemAvailable");
    std::optional<int> expected;
    // A zero total yields no figure, which also keeps the division valid. The product is taken in
    // 128 bits because available * 100 can exceed 64. The result is cut, not rounded: 3000 of 8000
    // gives 37.
    if (total && available && *total != 0)
        expected =
            *available >= *total ? 100 : static_cast<int>(static_cast<unsigned __int128>(*available) * 100 / *total);
    if (percent != expected)
        Mismatch("the figure is not what its two lines give", text);

    if (expected) {
        const std::string alone = "MemTotal:       " + std::to_string(*total)
                                  + " kB\nMemAvailable:   " + std::to_string(*available) + " kB\n";
        if (dustrel::FreeMemoryPercent(alone) != expected)
            Mismatch("the two lines alone give another figure", text);
    }
    return 0;
}
