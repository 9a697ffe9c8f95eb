#pragma once
// The user's number and date formats, as the windows read them from the
// system locale. The engine has no Qt, so the windows hand them over here;
// whatever the engine writes with them agrees with what the windows show.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct UserFormat {
    // UTF-8; some locales use several bytes (a narrow no-break space).
    std::string groupSeparator = ",";
    // A Qt date pattern (d, dd, ddd, dddd, M, MM, MMM, MMMM, yy, yyyy,
    // text in single quotes), as QLocale::dateFormat(QLocale::ShortFormat).
    std::string shortDateFormat = "M/d/yy";
};

void SetUserFormat(UserFormat format);
const UserFormat& CurrentUserFormat();

// Digits grouped by three with the separator; a leading '-' when negative.
std::string FormatGrouped(std::int64_t value, std::string_view separator);
inline std::string FormatGrouped(std::int64_t value)
{
    return FormatGrouped(value, CurrentUserFormat().groupSeparator);
}

// month 1..12, day 1..31, weekday 1 (Monday) .. 7 (Sunday). Names are English.
std::string FormatDate(int year, int month, int day, int weekday, std::string_view pattern);

} // namespace platform
