#include "Platform/Calendar.h"

#include "Platform/TimeZone.h"
#include "Platform/UserLocale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <date/date.h>
#include <filesystem>
#include <fstream>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <stdexcept>
#include <unicode/calendar.h>
#include <unicode/locid.h>

namespace larkvale {

namespace {

static_assert(Date::period::num == 1, "Date counts whole fractions of a second");
constexpr std::int64_t ticksPerSecond = Date::period::den;
constexpr std::int64_t secondsPerDay = 86'400;

// The calendar works within the years -9999 to 9999 (about 4.4 million days before 1970 and
// 2.9 million after). Rejecting counts beyond these bounds early keeps the arithmetic below
// from overflowing.
constexpr std::int64_t dayLimit = 4'400'000;
constexpr std::int64_t yearLimit = 9'999;

// Days since 1970-01-01 of January 1 of a year; exact for the years date's civil type holds
// (beyond ours by far).
constexpr std::int64_t january1(std::int64_t year) {
    return date::sys_days{date::year{static_cast<int>(year)} / date::January / 1}
        .time_since_epoch()
        .count();
}

// The first and last day of the calendar's years, where every civil field is defined.
constexpr std::int64_t firstCalendarDay = january1(-yearLimit);
constexpr std::int64_t lastCalendarDay = january1(yearLimit + 1) - 1;

bool isCalendarDay(std::int64_t dayNumber) {
    return dayNumber >= firstCalendarDay && dayNumber <= lastCalendarDay;
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// From the remainder, so the clock's most negative value cannot overflow.
std::int64_t floorMod(std::int64_t value, std::int64_t divisor) {
    const std::int64_t remainder = value % divisor;
    return (remainder != 0 && (remainder < 0) != (divisor < 0)) ? remainder + divisor : remainder;
}

// 0 = Sunday; day 0 (1970-01-01) was a Thursday.
int weekdayIndex(std::int64_t dayNumber) {
    return static_cast<int>(floorMod(dayNumber + 4, 7));
}

date::year_month_day civil(std::int64_t dayNumber) {
    return date::year_month_day{date::sys_days{date::days{static_cast<int>(dayNumber)}}};
}

// Days since 1970-01-01 of the first day of a month; the month index carries into the year.
std::optional<std::int64_t> firstDayOfMonth(std::int64_t year, std::int64_t monthIndex) {
    year += floorDiv(monthIndex, 12);
    if (year < -yearLimit || year > yearLimit) {
        return std::nullopt;
    }
    const auto month = static_cast<unsigned>(floorMod(monthIndex, 12) + 1);
    const date::year_month_day first{date::year{static_cast<int>(year)}, date::month{month},
                                     date::day{1}};
    return date::sys_days{first}.time_since_epoch().count();
}

unsigned daysInMonth(date::year year, date::month month) {
    return static_cast<unsigned>(
        date::year_month_day_last{year, date::month_day_last{month}}.day());
}

// Seconds in a unit the clock measures; 0 for the units the calendar counts.
std::int64_t clockUnitSeconds(CalendarUnit unit) {
    switch (unit) {
    case CalendarUnit::second:
        return 1;
    case CalendarUnit::minute:
        return 60;
    case CalendarUnit::hour:
        return 3'600;
    default:
        return 0;
    }
}

struct Instant {
    std::int64_t seconds;
    std::int64_t ticks; // the fraction of the second, in Date's ticks
};

Instant split(Date date) {
    const std::int64_t ticks = date.time_since_epoch().count();
    return {floorDiv(ticks, ticksPerSecond), floorMod(ticks, ticksPerSecond)};
}

std::optional<Date> join(std::int64_t seconds, std::int64_t ticks) {
    if (seconds < -dayLimit * secondsPerDay || seconds > dayLimit * secondsPerDay) {
        return std::nullopt;
    }
    return Date(Date::duration(seconds * ticksPerSecond + ticks));
}

// "/usr/share/zoneinfo/Europe/Berlin" and "../zoneinfo/posix/Europe/Berlin" name Europe/Berlin.
std::string_view zoneNameInPath(std::string_view path) {
    constexpr std::string_view root = "zoneinfo/";
    if (const auto at = path.rfind(root); at != std::string_view::npos) {
        path.remove_prefix(at + root.size());
    }
    for (std::string_view variant : {"posix/", "right/"}) {
        if (path.starts_with(variant)) {
            path.remove_prefix(variant.size());
        }
    }
    return path;
}

std::string localZoneIdentifier() {
    if (const char* variable = std::getenv("TZ")) {
        std::string_view name = variable;
        if (name.starts_with(':')) {
            name.remove_prefix(1);
        }
        name = zoneNameInPath(name);
        if (TimeZone::find(name)) {
            return std::string(name);
        }
    }
    std::error_code error;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    if (!error && target.find("zoneinfo/") != std::string::npos) {
        if (const auto name = zoneNameInPath(target); TimeZone::find(name)) {
            return std::string(name);
        }
    }
    std::ifstream file("/etc/timezone");
    std::string line;
    if (std::getline(file, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        if (first != std::string::npos) {
            const std::string name = line.substr(first, last - first + 1);
            if (TimeZone::find(name)) {
                return name;
            }
        }
    }
    return "UTC";
}

std::string timeLocaleName() {
    return UserLocale::name(UserLocale::Category::time);
}

struct WeekRules {
    int firstWeekday = 1;
    int minimumDaysInFirstWeek = 1;
};

// glibc answers some LC_TIME items with a number stored in the returned pointer itself.
unsigned localeWord(nl_item item, locale_t locale) {
    const char* answer = nl_langinfo_l(item, locale);
    unsigned word = 0;
    std::memcpy(&word, &answer, sizeof word);
    return word;
}

WeekRules localeWeekRules() {
    const locale_t locale = newlocale(LC_TIME_MASK, "", locale_t{});
    if (locale == locale_t{}) {
        return {};
    }
    WeekRules rules;
    const std::string_view name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), locale);
    // The C locale's ISO-style week says nothing about the user; keep the plain defaults.
    if (name != "C" && name != "POSIX" && !name.starts_with("C.")) {
        // The first weekday counts from the weekday of a reference date given as yyyymmdd.
        const unsigned reference = localeWord(_NL_TIME_WEEK_1STDAY, locale);
        const date::year_month_day referenceDay{date::year{static_cast<int>(reference / 10'000)},
                                                date::month{reference / 100 % 100},
                                                date::day{reference % 100}};
        const int first = nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale)[0];
        const int minimumDays = nl_langinfo_l(_NL_TIME_WEEK_1STWEEK, locale)[0];
        if (referenceDay.ok() && first >= 1 && first <= 7) {
            const int referenceIndex =
                static_cast<int>(date::weekday{date::sys_days{referenceDay}}.c_encoding());
            rules.firstWeekday = (referenceIndex + first - 1) % 7 + 1;
        }
        if (minimumDays >= 1 && minimumDays <= 7) {
            rules.minimumDaysInFirstWeek = minimumDays;
        }
    }
    freelocale(locale);
    return rules;
}

} // namespace

struct Calendar::LocalTime {
    std::int64_t utcSeconds;
    std::int64_t ticks;
    std::int64_t offset;
    std::int64_t dayNumber; // local days since 1970-01-01
    std::int64_t secondOfDay;
};

struct Calendar::WeekOfYear {
    int week;
    int year;
};

Weekdays::Weekdays(std::initializer_list<int> days) {
    for (const int day : days) {
        insert(day);
    }
}

void Weekdays::insert(int weekday) {
    if (weekday < 1 || weekday > 7) {
        throw std::invalid_argument("Weekdays are 1...7");
    }
    bits_ = static_cast<std::uint8_t>(bits_ | 1u << (weekday - 1));
}

Calendar::Calendar(std::string_view timeZoneIdentifier, int firstWeekday,
                   int minimumDaysInFirstWeek, Weekdays weekend)
    : zone_(TimeZone::find(timeZoneIdentifier)), timeZoneIdentifier_(timeZoneIdentifier),
      firstWeekday_(firstWeekday), minimumDaysInFirstWeek_(minimumDaysInFirstWeek),
      weekend_(weekend) {
    if (!zone_) {
        throw std::invalid_argument("Unknown time zone: " + timeZoneIdentifier_);
    }
    if (firstWeekday < 1 || firstWeekday > 7) {
        throw std::invalid_argument("First weekday must be 1...7");
    }
    if (minimumDaysInFirstWeek < 1 || minimumDaysInFirstWeek > 7) {
        throw std::invalid_argument("Minimum days in the first week must be 1...7");
    }
}

Calendar Calendar::current() {
    const WeekRules rules = localeWeekRules();
    return Calendar(localZoneIdentifier(), rules.firstWeekday, rules.minimumDaysInFirstWeek,
                    weekendOfLocale(timeLocaleName()));
}

Weekdays Calendar::weekendOfLocale(std::string_view localeName) {
    // "ar_SA.UTF-8@modifier": ICU wants the language and region only.
    const std::string name(localeName.substr(0, localeName.find_first_of(".@")));
    if (name.empty() || name == "C" || name == "POSIX") {
        return Weekdays::saturdayAndSunday();
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(name.c_str()), status));
    if (U_FAILURE(status) || !calendar) {
        return Weekdays::saturdayAndSunday();
    }
    constexpr std::int32_t dayInMilliseconds = 86'400'000;
    Weekdays weekend;
    for (int day = 1; day <= 7; ++day) {
        const auto weekday = static_cast<UCalendarDaysOfWeek>(day); // 1 = Sunday, as ours
        status = U_ZERO_ERROR;
        const UCalendarWeekdayType type = calendar->getDayOfWeekType(weekday, status);
        // A day whose weekend begins at its midnight or ends at its end is wholly weekend.
        bool whole = type == UCAL_WEEKEND;
        if (type == UCAL_WEEKEND_ONSET || type == UCAL_WEEKEND_CEASE) {
            const std::int32_t at = calendar->getWeekendTransition(weekday, status);
            whole = type == UCAL_WEEKEND_ONSET ? at == 0 : at >= dayInMilliseconds;
        }
        if (U_SUCCESS(status) && whole) {
            weekend.insert(day);
        }
    }
    return weekend;
}

std::string Calendar::currentTimeZoneIdentifier() {
    return localZoneIdentifier();
}

Calendar Calendar::utc() {
    return Calendar("UTC");
}

std::int64_t Calendar::offsetAt(std::int64_t utcSeconds) const {
    return zone_->period(utcSeconds).offset;
}

Calendar::LocalTime Calendar::localTime(Date date) const {
    const auto [seconds, ticks] = split(date);
    const std::int64_t offset = offsetAt(seconds);
    const std::int64_t local = seconds + offset;
    const std::int64_t dayNumber = floorDiv(local, secondsPerDay);
    return {seconds, ticks, offset, dayNumber, local - dayNumber * secondsPerDay};
}

std::optional<Date> Calendar::instant(std::int64_t localSeconds, std::int64_t ticks) const {
    if (localSeconds < -dayLimit * secondsPerDay || localSeconds > dayLimit * secondsPerDay) {
        return std::nullopt;
    }
    // The offset in force before a change: a skipped wall time lands after the gap by the
    // gap's length, and a repeated one resolves to its first occurrence.
    return join(localSeconds - zone_->wallTime(localSeconds).offset, ticks);
}

std::optional<Date> Calendar::startOfDay(std::int64_t dayNumber) const {
    if (dayNumber < -dayLimit || dayNumber > dayLimit) {
        return std::nullopt;
    }
    const std::int64_t midnight = dayNumber * secondsPerDay;
    if (const auto wallTime = zone_->wallTime(midnight); wallTime.skipped) {
        // The day begins when the clock jumps over its midnight.
        return join(wallTime.changeAt, 0);
    }
    return instant(midnight, 0);
}

std::optional<DateInterval> Calendar::daysInterval(std::optional<std::int64_t> firstDay,
                                                   std::optional<std::int64_t> endDay) const {
    if (!firstDay || !endDay) {
        return std::nullopt;
    }
    const auto start = startOfDay(*firstDay);
    const auto end = startOfDay(*endDay);
    if (!start || !end) {
        return std::nullopt;
    }
    return DateInterval{*start, *end};
}

std::optional<DateInterval> Calendar::clockInterval(std::int64_t length, Date containing) const {
    const LocalTime local = localTime(containing);
    std::int64_t start = local.utcSeconds - floorMod(local.secondOfDay, length);
    std::int64_t end = start + length;
    // A clock change that is not a whole number of units cuts the unit short there, so the
    // units still tile time without overlaps.
    const auto period = zone_->period(local.utcSeconds);
    const std::int64_t changeBefore = period.begin;
    const std::int64_t changeAfter = period.end;
    if (start < changeBefore && offsetAt(start) != local.offset) {
        start = changeBefore;
    }
    if (end > changeAfter && offsetAt(changeAfter) != local.offset) {
        end = changeAfter;
    }
    const auto startDate = join(start, 0);
    const auto endDate = join(end, 0);
    if (!startDate || !endDate) {
        return std::nullopt;
    }
    return DateInterval{*startDate, *endDate};
}

std::int64_t Calendar::weekStart(std::int64_t dayNumber) const {
    return dayNumber - floorMod(weekdayIndex(dayNumber) - (firstWeekday_ - 1), 7);
}

std::int64_t Calendar::firstWeekStart(std::int64_t year) const {
    // The year after the last and the one before the first count too: week 1 of year 10000
    // may begin in December 9999.
    const std::int64_t first = january1(year);
    const std::int64_t start = weekStart(first);
    const std::int64_t daysInYear = start + 7 - first;
    return daysInYear >= minimumDaysInFirstWeek_ ? start : start + 7;
}

Calendar::WeekOfYear Calendar::weekOfYear(std::int64_t dayNumber, int year) const {
    // Late December can open next year's week 1; early January can close last year's.
    int weekYear = year;
    std::int64_t firstStart = firstWeekStart(year);
    if (const std::int64_t next = firstWeekStart(year + 1); dayNumber >= next) {
        weekYear = year + 1;
        firstStart = next;
    } else if (dayNumber < firstStart) {
        weekYear = year - 1;
        firstStart = firstWeekStart(weekYear);
    }
    return {static_cast<int>((weekStart(dayNumber) - firstStart) / 7 + 1), weekYear};
}

Seconds Calendar::secondsFromGMT(Date date) const {
    return Seconds(static_cast<double>(localTime(date).offset));
}

Calendar::OffsetSpan Calendar::offsetSpan(Date date) const {
    const TimeZone::Period period = zone_->period(split(date).seconds);
    // A span without a change reaches the ends of what a Date holds; narrowing it keeps it
    // true.
    static constexpr std::int64_t reach =
        std::chrono::floor<std::chrono::seconds>(Date::duration::max()).count() - 1;
    const auto at = [](std::int64_t seconds) {
        return Date(std::chrono::seconds(std::clamp(seconds, -reach, reach)));
    };
    return {at(period.begin), at(period.end), period.offset};
}

Date Calendar::startOfDay(Date date) const {
    // Beyond the calendar's years the start saturates: the earliest Date before them, the
    // last day it knows after them; never a start later than the date.
    const std::int64_t day = localTime(date).dayNumber;
    if (day < -dayLimit) {
        return Date::min();
    }
    return startOfDay(std::min(day, dayLimit)).value_or(Date::min());
}

std::optional<DateInterval> Calendar::dayInterval(Date date) const {
    return interval(CalendarUnit::day, date);
}

std::optional<DateInterval> Calendar::interval(CalendarUnit unit, Date containing) const {
    if (const std::int64_t length = clockUnitSeconds(unit)) {
        return clockInterval(length, containing);
    }
    const std::int64_t day = localTime(containing).dayNumber;
    if (!isCalendarDay(day)) {
        return std::nullopt;
    }
    switch (unit) {
    case CalendarUnit::day:
        return daysInterval(day, day + 1);
    case CalendarUnit::weekOfYear:
        return daysInterval(weekStart(day), weekStart(day) + 7);
    case CalendarUnit::month:
    case CalendarUnit::year: {
        const date::year_month_day ymd = civil(day);
        const std::int64_t year = static_cast<int>(ymd.year());
        if (unit == CalendarUnit::year) {
            return daysInterval(firstDayOfMonth(year, 0), firstDayOfMonth(year + 1, 0));
        }
        const std::int64_t month = static_cast<unsigned>(ymd.month()) - 1;
        return daysInterval(firstDayOfMonth(year, month), firstDayOfMonth(year, month + 1));
    }
    default:
        return std::nullopt;
    }
}

std::optional<Date> Calendar::adding(CalendarUnit unit, std::int64_t value, Date date) const {
    if (const std::int64_t unitSeconds = clockUnitSeconds(unit)) {
        const auto [seconds, ticks] = split(date);
        std::int64_t delta = 0;
        std::int64_t result = 0;
        if (__builtin_mul_overflow(value, unitSeconds, &delta) ||
            __builtin_add_overflow(seconds, delta, &result)) {
            return std::nullopt;
        }
        return join(result, ticks);
    }

    const LocalTime local = localTime(date);
    if (value < -dayLimit || value > dayLimit || !isCalendarDay(local.dayNumber)) {
        return std::nullopt;
    }
    std::int64_t day = local.dayNumber;
    if (unit == CalendarUnit::day || unit == CalendarUnit::weekOfYear) {
        day += unit == CalendarUnit::day ? value : value * 7;
    } else {
        const date::year_month_day ymd = civil(day);
        const std::int64_t months = static_cast<int>(ymd.year()) * std::int64_t{12} +
                                    static_cast<unsigned>(ymd.month()) - 1 +
                                    (unit == CalendarUnit::month ? value : value * 12);
        const auto first = firstDayOfMonth(0, months);
        if (!first) {
            return std::nullopt;
        }
        // Jan 31 plus a month is the last day of February.
        const date::year_month_day target = civil(*first);
        const unsigned dayOfMonth =
            std::min(static_cast<unsigned>(ymd.day()), daysInMonth(target.year(), target.month()));
        day = *first + dayOfMonth - 1;
    }
    return instant(day * secondsPerDay + local.secondOfDay, local.ticks);
}

DateComponents Calendar::components(Date date) const {
    LocalTime local = localTime(date);
    // A Date reaches far beyond the calendar's years: there, every field is that of their
    // first or last second, so each is filled and within its range.
    if (local.dayNumber < firstCalendarDay) {
        local.dayNumber = firstCalendarDay;
        local.secondOfDay = 0;
    } else if (local.dayNumber > lastCalendarDay) {
        local.dayNumber = lastCalendarDay;
        local.secondOfDay = secondsPerDay - 1;
    }
    const date::year_month_day ymd = civil(local.dayNumber);
    const int year = static_cast<int>(ymd.year());
    const WeekOfYear week = weekOfYear(local.dayNumber, year);
    const auto secondOfDay = static_cast<int>(local.secondOfDay);
    return DateComponents{
        .year = year,
        .month = static_cast<int>(static_cast<unsigned>(ymd.month())),
        .day = static_cast<int>(static_cast<unsigned>(ymd.day())),
        .hour = secondOfDay / 3'600,
        .minute = secondOfDay / 60 % 60,
        .second = secondOfDay % 60,
        .weekday = weekdayIndex(local.dayNumber) + 1,
        .weekOfYear = week.week,
        .yearForWeekOfYear = week.year,
    };
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
    if (!components.year) {
        return std::nullopt;
    }
    const auto first =
        firstDayOfMonth(*components.year, std::int64_t{components.month.value_or(1)} - 1);
    if (!first) {
        return std::nullopt;
    }
    const std::int64_t day = *first + std::int64_t{components.day.value_or(1)} - 1;
    const std::int64_t seconds =
        day * secondsPerDay + std::int64_t{components.hour.value_or(0)} * 3'600 +
        std::int64_t{components.minute.value_or(0)} * 60 + components.second.value_or(0);
    return instant(seconds, 0);
}

int Calendar::weekday(Date date) const {
    return weekdayIndex(localTime(date).dayNumber) + 1;
}

int Calendar::hour(Date date) const {
    return static_cast<int>(localTime(date).secondOfDay / 3'600);
}

bool Calendar::isDateInWeekend(Date date) const {
    return weekend_.contains(weekday(date));
}

bool Calendar::isDate(Date date, Date inSameDayAs) const {
    return localTime(date).dayNumber == localTime(inSameDayAs).dayNumber;
}

const std::array<std::string_view, 7>& Calendar::weekdaySymbols() {
    static constexpr std::array<std::string_view, 7> symbols = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return symbols;
}

const std::array<std::string_view, 7>& Calendar::shortWeekdaySymbols() {
    static constexpr std::array<std::string_view, 7> symbols = {"Sun", "Mon", "Tue", "Wed",
                                                                "Thu", "Fri", "Sat"};
    return symbols;
}

} // namespace larkvale
