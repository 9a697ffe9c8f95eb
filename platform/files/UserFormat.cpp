/*
 * Keeps one process-wide number and date format and writes integers and dates as text.
 * SetUserFormat replaces the shared format and CurrentUserFormat reads it; the two formatting
 * functions take their separator or pattern as an argument and touch no shared state. FormatDate
 * walks its pattern once, taking either a quoted stretch or a run of one repeated letter at a
 * time.
 */
#include "platform/files/UserFormat.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// Made on first use, so the defaults hold until SetUserFormat is called. There is no lock around
// it.
UserFormat& Current()
{
    static UserFormat format;
    return format;
}

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};

// The sign is not counted in minDigits: -5 with two digits gives "-05".
void AppendNumber(std::string& out, int value, int minDigits)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0)
        out += '-';
    for (int i = static_cast<int>(digits.size()); i < minDigits; ++i)
        out += '0';
    out += digits;
}

} // namespace

void SetUserFormat(UserFormat format)
{
    Current() = std::move(format);
}

// The reference is to the shared object itself, so one that is kept shows the values of a later
// SetUserFormat.
const UserFormat& CurrentUserFormat()
{
    return Current();
}

std::string FormatGrouped(std::int64_t value, std::string_view separator)
{
    // Through unsigned so that the most negative value has a magnitude.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    if (value < 0)
        out += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes wherever a multiple of three digits is left: 1234567 has six left at i
        // = 1 and three at i = 4, giving 1,234,567. The i > 0 test keeps 123456 from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

std::string FormatDate(int year, int month, int day, int weekday, std::string_view pattern)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // Quoted text; two quotes stand for one.
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '\'') {
                out += '\'';
                i = j + 1;
                continue;
            }
            while (j < pattern.size()) {
                if (pattern[j] == '\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                        out += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += pattern[j++];
            }
            // Steps over the closing quote. If the quote is never closed, j is at the end and i
            // lands one past it, which ends the outer loop.
            i = j + 1;
            continue;
        }
        // The length of the run picks the form, and the whole run is used up: "ddddd" gives one
        // weekday name, not a name and a number.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            // A weekday outside 1 to 7 makes at() throw std::out_of_range, but only if the pattern
            // asks for the name. Months behave the same way.
            if (run >= 4)
                out += kWeekdays.at(static_cast<std::size_t>(weekday - 1));
            else if (run == 3)
                out += kWeekdays.at(static_cast<std::size_t>(weekday - 1)).substr(0, 3);
            else
                AppendNumber(out, day, static_cast<int>(run));
            break;
        case 'M':
            if (run >= 4)
                out += kMonths.at(static_cast<std::size_t>(month - 1));
            else if (run == 3)
                out += kMonths.at(static_cast<std::size_t>(month - 1)).substr(0, 3);
            else
                AppendNumber(out, month, static_cast<int>(run));
            break;
        case 'y':
            if (run >= 4)
                AppendNumber(out, year, 4);
            else if (run >= 2)
                AppendNumber(out, ((year % 100) + 100) % 100, 2);
            else
                out += c;
            break;
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

} // namespace platform
