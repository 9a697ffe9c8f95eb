// The scanner's calendar: a file's age in local calendar days, and the range
// of last-write times an age criterion lets through.

#include "main_program/engine/Tscnfile.h"

#include <cstdint>
#include <ctime>

namespace dustrel {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr CivilDate CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Local calendar day of a moment, as days since 1970-01-01.
bool LocalDay(std::time_t t, std::int64_t& day)
{
    std::tm parts{};
    if (!localtime_r(&t, &parts))
        return false;
    day = DaysFromCivil(parts.tm_year + 1900LL, static_cast<unsigned>(parts.tm_mon + 1),
                        static_cast<unsigned>(parts.tm_mday));
    return true;
}

// Far enough for any time stamp a file system keeps; beyond it a bound is
// open-ended instead of a date mktime would have to reach.
constexpr std::int64_t kFarDays = 3'650'000;

// The first second of a local calendar day. A daylight-saving change at
// midnight can skip the midnight itself; then the day begins at the first
// second whose local date is that day.
std::int64_t StartOfLocalDay(std::int64_t day, std::int64_t today)
{
    if (day < today - kFarDays)
        return INT64_MIN;
    if (day > today + kFarDays)
        return INT64_MAX;
    const CivilDate date = CivilFromDays(day);
    std::tm parts{};
    parts.tm_year = static_cast<int>(date.year - 1900);
    parts.tm_mon = static_cast<int>(date.month - 1);
    parts.tm_mday = static_cast<int>(date.day);
    parts.tm_isdst = -1;
    std::time_t start = std::mktime(&parts);
    std::int64_t got = 0;
    // Land inside the day (minutes suffice: no zone changes at finer steps),
    // then walk back to its first second. Each loop is bounded by a few
    // hours of steps, so a zone that skips whole days cannot hang it.
    for (int i = 0; i < 48 * 60 && LocalDay(start, got) && got < day; ++i)
        start += 60;
    for (int i = 0; i < 48 * 60 && LocalDay(start - 60, got) && got >= day; ++i)
        start -= 60;
    for (int i = 0; i < 60 && LocalDay(start - 1, got) && got >= day; ++i)
        start -= 1;
    return start;
}

} // namespace

std::int64_t FileAgeInDays(std::time_t mtime, std::time_t now)
{
    std::int64_t fileDay = 0;
    std::int64_t today = 0;
    if (!LocalDay(mtime, fileDay) || !LocalDay(now, today))
        return 0;
    // The difference from "today 23:59:59" truncated toward zero: a day in
    // the future counts one less than the plain difference.
    return fileDay <= today ? today - fileDay : today - fileDay + 1;
}

LastWriteRange::LastWriteRange(TFileCompType comp, std::int32_t days, std::time_t now)
{
    std::int64_t today = 0;
    if (!LocalDay(now, today))
        today = now / 86400;
    todayStart_ = StartOfLocalDay(today, today);
    tomorrowStart_ = StartOfLocalDay(today + 1, today);
    if (comp == TFileCompType::fctNone)
        return;

    // The age is monotone in the file's day; "age >= a" holds exactly for
    // days up to LastDayAged(a), so every comparison is a range of days and
    // hence a range of last-write times.
    const auto lastDayAged = [today](std::int64_t a) { return a >= 1 ? today - a : today + 1 - a; };
    // Last-write times of days up to d: before the start of day d + 1.
    const auto beyondDay = [today](std::int64_t d) { return StartOfLocalDay(d + 1, today); };
    const std::int64_t n = days;
    const std::int64_t agedN = beyondDay(lastDayAged(n));         // age >= n below this
    const std::int64_t agedAbove = beyondDay(lastDayAged(n + 1)); // age > n below this
    switch (comp) {
    case TFileCompType::fctNone: break;
    case TFileCompType::fctEqual:
        lowest_ = agedAbove;
        beyond_ = agedN;
        break;
    case TFileCompType::fctGreaterThan: beyond_ = agedAbove; break;
    case TFileCompType::fctGreaterThanOrEqual: beyond_ = agedN; break;
    case TFileCompType::fctLessThan: lowest_ = agedN; break;
    case TFileCompType::fctLessThanOrEqual: lowest_ = agedAbove; break;
    }
}

} // namespace dustrel
