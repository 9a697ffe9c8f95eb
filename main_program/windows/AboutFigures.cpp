/*
 * Works out the two machine figures of the about box and writes the memory one as text. Total
 * memory comes from sysinfo(), while the free share is reckoned from the text of /proc/meminfo,
 * which FreeResourcesPercent reads and FreeMemoryPercent parses with one lookup per key. Nothing
 * is kept between calls, and a figure that cannot be had comes back as 0 or as an empty optional.
 */
#include "main_program/windows/AboutFigures.h"

#include "platform/wording/UserText.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include <sys/sysinfo.h>

namespace dustrel {

namespace {

// The number of kilobytes on the line "<key>: <n> kB" of /proc/meminfo.
std::optional<std::uint64_t> MeminfoKilobytes(std::string_view text, std::string_view key)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The length test comes first so that line[key.size()] exists; asking for the colon keeps
        // a key from matching a longer one that begins with it.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        std::uint64_t value = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc() || rest == line.data())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

std::string FormatMemoryFigure(std::uint64_t totalBytes)
{
    std::string digits = std::to_string(totalBytes / 1024);
    // "65536" takes the comma at index 2 and "5" at index 0; the size test keeps the unsigned
    // subtraction from wrapping.
    digits.insert(digits.size() < 3 ? 0 : digits.size() - 3, 1, ',');
    // The digits keep their one comma in every language; the unit is the
    // language's own ("Ko" in French).
    return platform::UserText("dustrel::AboutFigures", QT_TRANSLATE_NOOP("dustrel::AboutFigures", "%1 KB"), {digits});
}

std::uint64_t TotalPhysicalMemory()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

std::optional<int> FreeMemoryPercent(std::string_view meminfoText)
{
    const auto total = MeminfoKilobytes(meminfoText, "MemTotal");
    const auto available = MeminfoKilobytes(meminfoText, "MemAvailable");
    if (!total || !available || *total == 0)
        return std::nullopt;
    // Caps the share at 100 should the available figure exceed the total.
    if (*available >= *total)
        return 100;
    // Wide enough that no figure the file can hold overflows.
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<int>(static_cast<Wide>(*available) * 100 / *total);
}

std::optional<int> FreeResourcesPercent()
{
    std::ifstream in("/proc/meminfo");
    if (!in)
        return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FreeMemoryPercent(text);
}

} // namespace dustrel
