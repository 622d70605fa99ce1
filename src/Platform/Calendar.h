#pragma once

#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

class TimeZone;

enum class CalendarUnit { second, minute, hour, day, weekOfYear, month, year };

/// Wall-clock fields of an instant. `weekday` counts 1 = Sunday ... 7 = Saturday.
struct DateComponents {
    std::optional<int> year{};
    std::optional<int> month{};
    std::optional<int> day{};
    std::optional<int> hour{};
    std::optional<int> minute{};
    std::optional<int> second{};
    std::optional<int> weekday{};
    std::optional<int> weekOfYear{};
    std::optional<int> yearForWeekOfYear{};

    bool operator==(const DateComponents&) const = default;
};

/// A set of weekdays, 1 = Sunday ... 7 = Saturday.
class Weekdays {
public:
    constexpr Weekdays() = default;
    /// Throws std::invalid_argument for a day outside 1...7.
    Weekdays(std::initializer_list<int> days);

    /// Saturday and Sunday, the weekend where a locale says nothing else.
    static Weekdays saturdayAndSunday() { return {7, 1}; }

    /// Throws std::invalid_argument for a day outside 1...7.
    void insert(int weekday);

    constexpr bool contains(int weekday) const {
        return weekday >= 1 && weekday <= 7 && ((bits_ >> (weekday - 1)) & 1) != 0;
    }

    bool operator==(const Weekdays&) const = default;

private:
    std::uint8_t bits_ = 0;
};

/// The Gregorian calendar in one time zone, with the week rules and weekend of a locale.
///
/// Wall times that a clock change skips move forward by the length of the gap; wall times
/// it repeats take the earlier instant. Results outside the years -9999 to 9999 are empty.
/// A value type: copies are cheap and concurrent const use is safe.
class Calendar {
public:
    /// `firstWeekday` 1 = Sunday ... 7 = Saturday; `minimumDaysInFirstWeek` 1...7.
    /// Throws std::invalid_argument for an unknown zone or out-of-range week rules.
    explicit Calendar(std::string_view timeZoneIdentifier, int firstWeekday = 1,
                      int minimumDaysInFirstWeek = 1,
                      Weekdays weekend = Weekdays::saturdayAndSunday());

    /// The user's zone (TZ, else /etc/localtime, else /etc/timezone, else UTC), and the
    /// week rules and weekend of the user's LC_TIME locale.
    static Calendar current();
    /// The weekend days of a locale ("ar_SA.UTF-8": Friday and Saturday) from ICU's data
    /// of its region; Saturday and Sunday for "C", "POSIX" or a locale without a region.
    static Weekdays weekendOfLocale(std::string_view localeName);
    /// The identifier of the user's time zone as `current()` finds it.
    static std::string currentTimeZoneIdentifier();
    static Calendar utc();

    const std::string& timeZoneIdentifier() const { return timeZoneIdentifier_; }
    int firstWeekday() const { return firstWeekday_; }
    int minimumDaysInFirstWeek() const { return minimumDaysInFirstWeek_; }
    const Weekdays& weekend() const { return weekend_; }

    Seconds secondsFromGMT(Date date) const;
    /// The offset from GMT (whole seconds) in force at the date, and the instants from
    /// `begin` until `end` that share it: a caller asking about many nearby instants can
    /// work out their wall times without asking the zone again.
    struct OffsetSpan {
        Date begin;
        Date end;
        std::int64_t offset = 0;
    };
    OffsetSpan offsetSpan(Date date) const;

    /// The first instant of the date's day; when local midnight does not exist, the first
    /// instant that does.
    Date startOfDay(Date date) const;
    std::optional<DateInterval> dayInterval(Date date) const;

    /// The unit containing `date`; weeks start on `firstWeekday()`.
    std::optional<DateInterval> interval(CalendarUnit unit, Date containing) const;

    /// Seconds, minutes and hours are elapsed time; days and weeks keep the wall time;
    /// months and years keep it too and clamp the day to the end of a shorter month.
    std::optional<Date> adding(CalendarUnit unit, std::int64_t value, Date date) const;

    /// Every field filled; `second` is truncated to whole seconds.
    DateComponents components(Date date) const;

    /// The instant of year, month, day, hour, minute and second (missing month and day are
    /// 1, a missing time is 0; fields out of range carry over). Empty without a year.
    /// Week fields are ignored.
    std::optional<Date> date(const DateComponents& components) const;

    /// 1 = Sunday ... 7 = Saturday, whatever the first weekday.
    int weekday(Date date) const;
    int hour(Date date) const;
    /// The date's weekday is one of `weekend()`.
    bool isDateInWeekend(Date date) const;
    bool isDate(Date date, Date inSameDayAs) const;

    /// English names, Sunday first.
    static const std::array<std::string_view, 7>& weekdaySymbols();
    static const std::array<std::string_view, 7>& shortWeekdaySymbols();

    bool operator==(const Calendar&) const = default;

private:
    struct LocalTime;
    struct WeekOfYear;

    std::int64_t offsetAt(std::int64_t utcSeconds) const;
    LocalTime localTime(Date date) const;
    std::optional<Date> instant(std::int64_t localSeconds, std::int64_t ticks) const;
    std::optional<Date> startOfDay(std::int64_t dayNumber) const;
    std::optional<DateInterval> daysInterval(std::optional<std::int64_t> firstDay,
                                             std::optional<std::int64_t> endDay) const;
    std::optional<DateInterval> clockInterval(std::int64_t length, Date containing) const;
    std::int64_t weekStart(std::int64_t dayNumber) const;
    std::int64_t firstWeekStart(std::int64_t year) const;
    WeekOfYear weekOfYear(std::int64_t dayNumber, int year) const;

    const TimeZone* zone_;
    std::string timeZoneIdentifier_;
    int firstWeekday_;
    int minimumDaysInFirstWeek_;
    Weekdays weekend_;
};

} // namespace larkvale
