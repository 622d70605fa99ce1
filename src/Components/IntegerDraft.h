#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The values an integer setting allows, both ends included.
struct IntegerRange {
    std::int64_t lower = 0;
    std::int64_t upper = 0;

    /// `value` moved into the range (a reversed range gives its lower end).
    constexpr std::int64_t clamped(std::int64_t value) const {
        if (value < lower || upper < lower) {
            return lower;
        }
        return value > upper ? upper : value;
    }

    friend constexpr bool operator==(const IntegerRange&, const IntegerRange&) = default;
};

/// The text typed into an integer setting's field, and what committing it means.
namespace IntegerDraft {

/// A base-10 signed 64-bit integer: an optional "+" or "-", then one or more ASCII digits
/// and nothing else. A sign alone, any other character or a number out of range is none.
std::optional<std::int64_t> parse(std::string_view text);

/// What committing `draft` writes: the number with spaces and tabs around it removed,
/// clamped into `range`; none when that leaves nothing or no number (the value stays).
/// Line breaks are not trimmed, so a draft holding one is no number.
std::optional<std::int64_t> committedValue(std::string_view draft, IntegerRange range);

/// The draft that shows `value`: "-" for negative numbers, no "+", no leading zeros.
std::string text(std::int64_t value);

} // namespace IntegerDraft

} // namespace larkvale
