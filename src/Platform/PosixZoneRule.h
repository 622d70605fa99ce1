#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace larkvale {

/// About the years -9999 to 9999 in seconds from 1970: within them the civil arithmetic of
/// zones stays exact, and beyond them a zone answers as at these ends.
inline constexpr std::int64_t zoneSecondsLimit = 315'000'000'000;

/// The rule of a zone file's footer: a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3") that
/// states the offsets of every year after the file's last listed change.
class PosixZoneRule {
public:
    /// Nothing for a text that is not such a rule, or names daylight time without saying
    /// when it starts and ends.
    static std::optional<PosixZoneRule> parse(std::string_view text);

    /// The offset (seconds east of UTC) in force at a UTC instant and the changes around it,
    /// the same way as `TimeZone::period`.
    struct Period {
        std::int64_t begin;
        std::int64_t end;
        std::int64_t offset;
    };
    Period period(std::int64_t utcSeconds) const;

    /// How a wall time maps to an instant, the same way as `TimeZone::wallTime`.
    struct WallTime {
        std::int64_t offset;
        bool skipped;
        std::int64_t changeAt;
    };
    WallTime wallTime(std::int64_t localSeconds) const;

    bool operator==(const PosixZoneRule&) const = default;

private:
    // A day of the year: "Jn" (1...365, February 29 never counted), "n" (0...365) or
    // "Mm.w.d" (weekday d, 0 = Sunday, of week w, 5 = the last, of month m).
    struct Day {
        enum class Form : std::uint8_t { julian, zeroBased, monthWeekDay };
        Form form = Form::zeroBased;
        int number = 0;
        int month = 0;
        int week = 0;
        int weekday = 0;
        std::int64_t time = 7'200; // local seconds after the day's midnight

        bool operator==(const Day&) const = default;
    };
    struct Transition {
        std::int64_t at;
        std::int64_t before;
        std::int64_t after;
    };
    struct Transitions;

    static std::int64_t dayNumber(const Day& day, std::int64_t year);
    Transitions transitionsAround(std::int64_t seconds) const;

    std::int64_t standardOffset_ = 0;
    std::optional<std::int64_t> daylightOffset_;
    Day daylightStart_;
    Day daylightEnd_;
};

} // namespace larkvale
