#include "Platform/PosixZoneRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <date/date.h>
#include <limits>

namespace larkvale {

namespace {

constexpr std::int64_t secondsPerDay = 86'400;
// Rule times and offsets reach 167 hours in the files' extended form.
constexpr int mostHours = 167;
constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    const date::year_month_day ymd{date::year(static_cast<int>(year)), date::month(month),
                                   date::day(day)};
    return date::sys_days(ymd).time_since_epoch().count();
}

std::int64_t yearOf(std::int64_t seconds) {
    const date::sys_days day{date::days(static_cast<int>(floorDiv(seconds, secondsPerDay)))};
    return static_cast<int>(date::year_month_day(day).year());
}

// Reads the rule's text from left to right; every read leaves `ok` false on a mismatch.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    bool ok() const { return ok_; }
    bool take(char c) {
        if (!atEnd() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    bool peekSign() const {
        return !atEnd() && (text_[position_] == '+' || text_[position_] == '-' ||
                            std::isdigit(static_cast<unsigned char>(text_[position_])));
    }

    // "<+0330>" or three or more letters.
    void name() {
        std::size_t length = 0;
        if (take('<')) {
            const std::size_t close = text_.find('>', position_);
            if (close == std::string_view::npos) {
                ok_ = false;
                return;
            }
            length = close - position_;
            position_ = close + 1;
        } else {
            while (!atEnd() && std::isalpha(static_cast<unsigned char>(text_[position_]))) {
                ++position_;
                ++length;
            }
        }
        ok_ = ok_ && length >= 3;
    }

    std::int64_t number(int most) {
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(text_[position_])) &&
               digits < 3) {
            value = value * 10 + (text_[position_++] - '0');
            ++digits;
        }
        ok_ = ok_ && digits > 0 && value <= most;
        return value;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    std::int64_t time() {
        const bool negative = take('-');
        if (!negative) {
            take('+');
        }
        std::int64_t seconds = number(mostHours) * 3'600;
        if (take(':')) {
            seconds += number(59) * 60;
            if (take(':')) {
                seconds += number(59);
            }
        }
        return negative ? -seconds : seconds;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace

struct PosixZoneRule::Transitions {
    // Five years of changes, two a year, in time order; merged where they coincide.
    std::array<Transition, 10> items;
    std::size_t count = 0;
};

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
    Reader reader(text);
    PosixZoneRule rule;
    reader.name();
    // POSIX counts offsets west of Greenwich.
    rule.standardOffset_ = -reader.time();
    if (!reader.ok()) {
        return std::nullopt;
    }
    if (reader.atEnd()) {
        return rule;
    }
    reader.name();
    rule.daylightOffset_ = reader.peekSign() ? -reader.time() : rule.standardOffset_ + 3'600;
    const auto readDay = [&reader](Day& day) {
        if (!reader.take(',')) {
            return false;
        }
        if (reader.take('J')) {
            day.form = Day::Form::julian;
            day.number = static_cast<int>(reader.number(365));
            if (day.number < 1) {
                return false;
            }
        } else if (reader.take('M')) {
            day.form = Day::Form::monthWeekDay;
            day.month = static_cast<int>(reader.number(12));
            day.week = reader.take('.') ? static_cast<int>(reader.number(5)) : 0;
            day.weekday = reader.take('.') ? static_cast<int>(reader.number(6)) : -1;
            if (day.month < 1 || day.week < 1 || day.weekday < 0) {
                return false;
            }
        } else {
            day.form = Day::Form::zeroBased;
            day.number = static_cast<int>(reader.number(365));
        }
        if (reader.take('/')) {
            day.time = reader.time();
        }
        return true;
    };
    // A daylight time without its dates is left to each reader's own default; no zone file
    // states one that way, so it is not taken as a rule at all.
    if (!readDay(rule.daylightStart_) || !readDay(rule.daylightEnd_) || !reader.ok() ||
        !reader.atEnd()) {
        return std::nullopt;
    }
    return rule;
}

std::int64_t PosixZoneRule::dayNumber(const Day& day, std::int64_t year) {
    const std::int64_t january1 = daysFromCivil(year, 1, 1);
    switch (day.form) {
    case Day::Form::julian: {
        const bool leap = date::year(static_cast<int>(year)).is_leap();
        return january1 + day.number - 1 + (leap && day.number >= 60 ? 1 : 0);
    }
    case Day::Form::zeroBased:
        return january1 + day.number;
    case Day::Form::monthWeekDay:
        break;
    }
    const auto month = static_cast<unsigned>(day.month);
    const std::int64_t first = daysFromCivil(year, month, 1);
    // 1970-01-01 was a Thursday (weekday 4).
    const std::int64_t firstWeekday = ((first + 4) % 7 + 7) % 7;
    std::int64_t result = first + (day.weekday - firstWeekday + 7) % 7 + 7 * (day.week - 1);
    const std::int64_t nextMonth =
        month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
    while (result >= nextMonth) {
        result -= 7;
    }
    return result;
}

PosixZoneRule::Transitions PosixZoneRule::transitionsAround(std::int64_t seconds) const {
    const std::int64_t standard = standardOffset_;
    const std::int64_t daylight = *daylightOffset_;
    const std::int64_t year = yearOf(seconds);
    std::array<Transition, 10> all{};
    std::size_t count = 0;
    // Two years either side: rule times of up to a week past midnight can carry a change
    // into the next year.
    for (std::int64_t y = year - 2; y <= year + 2; ++y) {
        all[count++] = {dayNumber(daylightStart_, y) * secondsPerDay + daylightStart_.time -
                            standard,
                        standard, daylight};
        all[count++] = {dayNumber(daylightEnd_, y) * secondsPerDay + daylightEnd_.time - daylight,
                        daylight, standard};
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Transition& a, const Transition& b) { return a.at < b.at; });
    // Daylight time all year ends one year at the instant it starts the next: no change.
    Transitions found;
    for (const Transition& transition : all) {
        if (found.count > 0 && found.items[found.count - 1].at == transition.at) {
            Transition& previous = found.items[found.count - 1];
            previous.after = transition.after;
            if (previous.before == previous.after) {
                --found.count;
            }
            continue;
        }
        found.items[found.count++] = transition;
    }
    return found;
}

PosixZoneRule::Period PosixZoneRule::period(std::int64_t utcSeconds) const {
    if (!daylightOffset_) {
        return {lowest, highest, standardOffset_};
    }
    const std::int64_t seconds = std::clamp(utcSeconds, -zoneSecondsLimit, zoneSecondsLimit);
    const Transitions transitions = transitionsAround(seconds);
    Period result{lowest, highest, standardOffset_};
    for (std::size_t i = 0; i < transitions.count; ++i) {
        const Transition& transition = transitions.items[i];
        if (transition.at > seconds) {
            if (i == 0) {
                result.offset = transition.before;
            }
            result.end = transition.at;
            break;
        }
        result.begin = transition.at;
        result.offset = transition.after;
    }
    return result;
}

PosixZoneRule::WallTime PosixZoneRule::wallTime(std::int64_t localSeconds) const {
    if (!daylightOffset_) {
        return {standardOffset_, false, 0};
    }
    const std::int64_t local = std::clamp(localSeconds, -zoneSecondsLimit, zoneSecondsLimit);
    const Transitions transitions = transitionsAround(local);
    for (std::size_t i = 0; i < transitions.count; ++i) {
        const Transition& transition = transitions.items[i];
        const std::int64_t wallBefore = transition.at + transition.before;
        const std::int64_t wallAfter = transition.at + transition.after;
        if (local < std::min(wallBefore, wallAfter)) {
            return {transition.before, false, transition.at};
        }
        if (local < std::max(wallBefore, wallAfter)) {
            // Clocks going forward skip the wall times between; going back, they repeat them.
            return {transition.before, wallAfter > wallBefore, transition.at};
        }
    }
    const Transition& last = transitions.items[transitions.count - 1];
    return {last.after, false, last.at};
}

} // namespace larkvale
