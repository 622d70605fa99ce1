#include "Collection/PastDay/LogTimestamp.h"

#include "Platform/Iso8601.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace larkvale::LogTimestamp {

namespace {

constexpr std::size_t wholeSecondsLength = 19; // "yyyy-MM-dd HH:mm:ss"

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// `whole` plus the fraction of a second that `digits` (ASCII digits only) write.
std::optional<Date> withFraction(std::optional<Date> whole, std::string_view digits) {
    if (!whole || !std::ranges::all_of(digits, isDigit)) {
        return std::nullopt;
    }
    std::int64_t nanoseconds = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        nanoseconds = nanoseconds * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    }
    return *whole +
           std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(nanoseconds));
}

} // namespace

std::optional<Date> parse(std::string_view text, int fractionDigits,
                          std::string_view zoneSeparator) {
    if (fractionDigits < 0) {
        return std::nullopt;
    }
    const auto fraction = static_cast<std::size_t>(fractionDigits);
    const std::size_t zoneAt =
        wholeSecondsLength + (fraction > 0 ? 1 + fraction : 0) + zoneSeparator.size();
    if (text.size() != zoneAt + 5 || text[10] != ' ' ||
        (fraction > 0 && text[wholeSecondsLength] != '.') ||
        text.substr(zoneAt - zoneSeparator.size(), zoneSeparator.size()) != zoneSeparator) {
        return std::nullopt;
    }
    // As an internet date-time: "2026-11-06T11:43:39-08:00".
    const std::string internet =
        std::string(text.substr(0, 10)) + "T" + std::string(text.substr(11, 8)) +
        std::string(text.substr(zoneAt, 3)) + ":" + std::string(text.substr(zoneAt + 3, 2));
    return withFraction(Iso8601::parse(internet),
                        text.substr(wholeSecondsLength + 1, fraction > 0 ? fraction : 0));
}

std::optional<Date> parseInternetDateTime(std::string_view text) {
    if (text.size() <= wholeSecondsLength || text[wholeSecondsLength] != '.') {
        return Iso8601::parse(text);
    }
    const auto end = std::find_if_not(text.begin() + wholeSecondsLength + 1, text.end(), isDigit);
    const auto digits = static_cast<std::size_t>(end - text.begin()) - wholeSecondsLength - 1;
    if (digits == 0) {
        return std::nullopt;
    }
    const std::string whole = std::string(text.substr(0, wholeSecondsLength)) +
                              std::string(text.substr(wholeSecondsLength + 1 + digits));
    return withFraction(Iso8601::parse(whole), text.substr(wholeSecondsLength + 1, digits));
}

std::string format(Date date, const Calendar& calendar) {
    // "2026-11-06T11:43:39-08:00" or "...Z" becomes "2026-11-06 11:43:39-0800".
    std::string text = Iso8601::format(date, calendar.secondsFromGMT(date));
    text[10] = ' ';
    if (text.back() == 'Z') {
        text.replace(text.size() - 1, 1, "+0000");
    } else {
        text.erase(text.size() - 3, 1);
    }
    return text;
}

} // namespace larkvale::LogTimestamp
