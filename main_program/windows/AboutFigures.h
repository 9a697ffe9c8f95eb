#pragma once
// The two machine figures of the about box, measured afresh at every call,
// and the way the memory figure is written. No Qt here, so the figures can be
// checked without a display.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dustrel {

// The figure of lblPhysical: the bytes in whole kilobytes (of 1024), in plain
// digits with one "," before the last three and " KB" after them, whatever
// the locale and the length: 65536 KB read "65,536 KB", 1048576 KB read
// "1048,576 KB", 640 KB read ",640 KB". Fewer than three digits take the
// comma in front (",5 KB"), as inserting it before the last three does.
std::string FormatMemoryFigure(std::uint64_t totalBytes);

// The machine's total physical memory in bytes (sysinfo), 0 when unknown.
std::uint64_t TotalPhysicalMemory();

// The share of physical memory that is available, as a whole percentage
// (rounded down, 0 to 100): MemAvailable over MemTotal of /proc/meminfo.
// Nothing when the text lacks either line or the total is 0.
std::optional<int> FreeMemoryPercent(std::string_view meminfoText);
// The same for the running system's /proc/meminfo; nothing when unreadable.
std::optional<int> FreeResourcesPercent();

} // namespace dustrel
