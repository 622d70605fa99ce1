#pragma once

#include <bit>
#include <cstdint>
#include <optional>

namespace larkvale {

/// A number that may be missing, held in the space of one double (a year of minutes holds
/// millions of them). None is one signalling-NaN bit pattern, which arithmetic never
/// produces, so every computed double, a NaN included, is still a value: a NaN score must
/// still fail the encoding rather than vanish.
class OptionalScore {
public:
    constexpr OptionalScore() = default;
    constexpr OptionalScore(std::nullopt_t) {}
    constexpr OptionalScore(double value) : bits_(std::bit_cast<std::uint64_t>(value)) {}
    constexpr OptionalScore(std::optional<double> value)
        : bits_(value ? std::bit_cast<std::uint64_t>(*value) : noneBits) {}

    constexpr bool has_value() const { return bits_ != noneBits; }
    constexpr explicit operator bool() const { return has_value(); }
    /// Only for a value.
    constexpr double operator*() const { return std::bit_cast<double>(bits_); }
    constexpr double value_or(double fallback) const { return has_value() ? **this : fallback; }
    constexpr std::optional<double> optional() const {
        return has_value() ? std::optional(**this) : std::nullopt;
    }

    /// As std::optional<double> compares: none equals only none, values compare as doubles.
    friend constexpr bool operator==(OptionalScore a, OptionalScore b) {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    // One for each form a score is built from: with std::optional<double> std's own template
    // would be taken (it never finds none equal), and the others would be ambiguous.
    friend constexpr bool operator==(OptionalScore a, const std::optional<double>& b) {
        return a == OptionalScore(b);
    }
    friend constexpr bool operator==(OptionalScore a, double b) { return a == OptionalScore(b); }
    friend constexpr bool operator==(OptionalScore a, std::nullopt_t) { return !a.has_value(); }

private:
    static constexpr std::uint64_t noneBits = 0x7ff4'0000'0000'0000;
    std::uint64_t bits_ = noneBits;
};

} // namespace larkvale
