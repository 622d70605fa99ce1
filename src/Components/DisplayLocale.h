#pragma once

#include "Platform/Calendar.h"

#include <cstdint>
#include <string>

namespace larkvale {

/// The user's locale as the components write numbers, durations and times in it: unit
/// symbols, decimal separators, the 12- or 24-hour clock, weekday names.
///
/// A small value (the locale's identifier); the formatters behind it are made once per
/// locale and thread.
class DisplayLocale {
public:
    /// A locale identifier in ICU or POSIX form: "en_US", "de_DE.UTF-8", "fr".
    explicit DisplayLocale(std::string identifier);

    /// The user's locale for times, as the environment (LC_ALL, LC_TIME, LANG) sets it: the
    /// one the pages' texts follow. The C locale reads as US English.
    static DisplayLocale current();

    const std::string& identifier() const { return identifier_; }

    /// Hours and minutes in narrow units, zero units left out, hours never rolled into
    /// days: "45m", "1h", "1h 30m", "25h" in English. Below one minute: "0m".
    std::string minutes(std::int64_t minutes) const;

    /// A fraction as a whole percentage: 0.5 reads "50%" in English, "50 %" in German.
    std::string percent(double fraction) const;

    /// A number with no fractional digits: "10".
    std::string wholeNumber(double value) const;

    /// A number with exactly one fractional digit, halves rounded away from zero: 7.25
    /// reads "7.3", 10 reads "10.0".
    std::string oneDecimal(double value) const;

    /// The fields of a time the axes show.
    enum class TimeText {
        /// Hour and minute, with the AM/PM marker where the locale keeps a 12-hour clock.
        hourMinute,
        /// The hour alone, likewise.
        hour,
        /// The abbreviated weekday name.
        weekday,
        /// The day of the month, in the locale's digits.
        dayOfMonth,
        /// Hour, minute and second, with the AM/PM marker where the locale keeps a 12-hour
        /// clock.
        hourMinuteSecond,
    };

    /// `local` (wall-clock fields, as Calendar::components gives them) written in this
    /// locale. Empty when the fields lack what the text needs.
    std::string time(const DateComponents& local, TimeText text) const;

    friend bool operator==(const DisplayLocale&, const DisplayLocale&) = default;

private:
    std::string identifier_;
};

/// The minutes label of every chart axis: DisplayLocale::minutes in `locale`.
std::string formatMinutes(std::int64_t minutes,
                          const DisplayLocale& locale = DisplayLocale::current());

} // namespace larkvale
