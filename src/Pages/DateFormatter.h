#pragma once

#include "Pages/Locale.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace larkvale {

/// Dates as a locale writes them, from ICU's locale data.
///
/// A formatter is made from a skeleton, the fields wanted ("jmm": hour and minute on the
/// locale's 12- or 24-hour clock; "MMMd": abbreviated month and day; "EEEMMMd"; "MMMMy"),
/// which the locale's templates turn into a pattern, order and punctuation included.
/// Formatters of the same skeleton and locale share one ICU formatter, made once. Copies
/// are cheap; concurrent use is safe.
///
/// Dates are written as the wall clock of a Calendar shows them, so the zone data of the
/// calendar decides the offset (ICU's own copy of the zone rules is never consulted).
class DateFormatter {
public:
    DateFormatter(std::string_view skeleton, const Locale& locale);

    /// The locale's short time style ("3:41 PM", "15:41").
    static DateFormatter shortTime(const Locale& locale);

    /// `date` on the wall clock of `calendar`'s zone.
    std::string string(Date date, const Calendar& calendar) const;

    /// The pattern the locale's templates made of the skeleton ("h:mm a").
    const std::string& pattern() const;
    const std::string& amSymbol() const;
    const std::string& pmSymbol() const;

    /// The locale's full weekday names, Sunday first.
    static std::array<std::string, 7> weekdaySymbols(const Locale& locale);

    /// The ICU formatter shared by every copy; defined where ICU is seen.
    struct Shared;

private:
    explicit DateFormatter(std::shared_ptr<const Shared> shared) : shared_(std::move(shared)) {}

    std::shared_ptr<const Shared> shared_;
};

} // namespace larkvale
