#include "Platform/Iso8601.h"

#include <algorithm>
#include <cmath>
#include <date/date.h>

namespace larkvale::Iso8601 {

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using SysSeconds = std::chrono::time_point<std::chrono::system_clock, seconds>;

// Offsets beyond a day are not offsets any zone uses; keeping within "±23:59" also keeps
// everything format writes readable by parse.
constexpr long maxOffsetMinutes = 23 * 60 + 59;

char* putDigits(char* out, unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

constexpr SysSeconds earliestSecond = date::sys_days(date::year(0) / 1 / 1);
constexpr SysSeconds latestSecond =
    date::sys_days(date::year(9999) / 12 / 31) + hours(23) + minutes(59) + seconds(59);

// "YYYY-MM-DDTHH:MM:SS" then the zone designator.
std::string formatWithOffset(Date date, minutes offset) {
    // Four digits of year hold no more.
    const SysSeconds local =
        std::clamp(std::chrono::floor<seconds>(date) + offset, earliestSecond, latestSecond);
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd(day);
    const date::hh_mm_ss<seconds> time(local - day);

    char text[32];
    char* p = putDigits(text, static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
    *p++ = '-';
    p = putDigits(p, static_cast<unsigned>(ymd.month()), 2);
    *p++ = '-';
    p = putDigits(p, static_cast<unsigned>(ymd.day()), 2);
    *p++ = 'T';
    p = putDigits(p, static_cast<unsigned>(time.hours().count()), 2);
    *p++ = ':';
    p = putDigits(p, static_cast<unsigned>(time.minutes().count()), 2);
    *p++ = ':';
    p = putDigits(p, static_cast<unsigned>(time.seconds().count()), 2);
    if (offset == minutes(0)) {
        *p++ = 'Z';
    } else {
        const auto magnitude = static_cast<unsigned>(std::abs(offset.count()));
        *p++ = offset < minutes(0) ? '-' : '+';
        p = putDigits(p, magnitude / 60, 2);
        *p++ = ':';
        p = putDigits(p, magnitude % 60, 2);
    }
    return std::string(text, p);
}

// Reads `count` decimal digits at `position`; nothing if any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t count) {
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

Date earliest() {
    return earliestSecond;
}

Date latest() {
    return latestSecond;
}

bool isRepresentable(Date date) {
    const SysSeconds second = std::chrono::floor<seconds>(date);
    return second >= earliestSecond && second <= latestSecond;
}

std::string format(Date date) {
    return formatWithOffset(date, minutes(0));
}

std::string format(Date date, Seconds offsetFromGMT) {
    const double offsetMinutes = offsetFromGMT.count() / 60.0;
    const long rounded = std::isfinite(offsetMinutes)
                             ? std::lround(std::clamp(offsetMinutes, -1.0 * maxOffsetMinutes,
                                                      1.0 * maxOffsetMinutes))
                             : 0;
    return formatWithOffset(date, minutes(rounded));
}

std::optional<Date> parse(std::string_view text) {
    constexpr std::size_t zoneStart = 19; // after "YYYY-MM-DDTHH:MM:SS"
    if (text.size() < zoneStart + 1 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    const date::year_month_day ymd{date::year(*year), date::month(static_cast<unsigned>(*month)),
                                   date::day(static_cast<unsigned>(*day))};
    if (!ymd.ok()) {
        return std::nullopt;
    }

    minutes offset(0);
    const char zone = text[zoneStart];
    if (zone == 'Z' && text.size() == zoneStart + 1) {
        // UTC
    } else if ((zone == '+' || zone == '-') && text.size() == zoneStart + 6 &&
               text[zoneStart + 3] == ':') {
        const auto offsetHours = digits(text, zoneStart + 1, 2);
        const auto offsetMinutes = digits(text, zoneStart + 4, 2);
        if (!offsetHours || !offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) {
            return std::nullopt;
        }
        offset = hours(*offsetHours) + minutes(*offsetMinutes);
        if (zone == '-') {
            offset = -offset;
        }
    } else {
        return std::nullopt;
    }

    const SysSeconds instant =
        date::sys_days(ymd) + hours(*hour) + minutes(*minute) + seconds(*second) - offset;
    // Only what format can write again is read: "0000-01-01T00:30:00+01:00" is in year -1.
    if (instant < earliestSecond || instant > latestSecond) {
        return std::nullopt;
    }
    return instant;
}

} // namespace larkvale::Iso8601
