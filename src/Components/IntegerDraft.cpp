#include "Components/IntegerDraft.h"

#include "Platform/Text.h"

#include <charconv>
#include <system_error>

namespace larkvale::IntegerDraft {

std::optional<std::int64_t> parse(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    // from_chars takes a "-" but no "+"; the digits alone are checked above.
    const std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> committedValue(std::string_view draft, IntegerRange range) {
    const std::string trimmed = Text::trimmedWhitespace(draft);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    const auto number = parse(trimmed);
    if (!number) {
        return std::nullopt;
    }
    return range.clamped(*number);
}

std::string text(std::int64_t value) {
    return std::to_string(value);
}

} // namespace larkvale::IntegerDraft
