#include "main_program/engine/ScanLine.h"

#include "platform/files/UserFormat.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace dustrel {

namespace {

// Pads to width characters on the left; UTF-8 continuation bytes take no
// room, so a multi-byte group separator lines up.
void AppendRightAligned(std::string& out, std::string_view text, std::size_t width)
{
    std::size_t chars = 0;
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (chars < width)
        out.append(width - chars, ' ');
    out += text;
}

void AppendTwoDigits(char* out, int value)
{
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

} // namespace

void AppendSizeColumn(std::string& line, std::int64_t size)
{
    line += "  ";
    AppendRightAligned(line, platform::FormatGrouped(size), 12);
}

void AppendDateTimeColumns(std::string& line, std::time_t lastWrite)
{
    std::tm parts{};
    if (!localtime_r(&lastWrite, &parts))
        parts = std::tm{};
    std::array<char, 40> date{};
    std::snprintf(date.data(), date.size(), "%4.2d/%2.2d/%2.2d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    line += "  ";
    AppendRightAligned(line, date.data(), 10);
    char time[8];
    AppendTwoDigits(time, parts.tm_hour);
    time[2] = ':';
    AppendTwoDigits(time + 3, parts.tm_min);
    time[5] = ':';
    AppendTwoDigits(time + 6, parts.tm_sec);
    line += "  ";
    line.append(time, sizeof time);
}

void AppendAttributeColumn(std::string& line, bool readOnly, bool hidden)
{
    line += "  ";
    line += readOnly ? 'R' : '-';
    line += hidden ? 'H' : '-';
    line += "---"; // no System, Volume-label or Directory on a collected file
    line += '-';   // nor an archive bit on Linux
}

} // namespace dustrel
