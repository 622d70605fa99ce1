#pragma once

#include "Core/Purpose.h"

#include <cstddef>
#include <functional>

namespace larkvale {

/// How a stretch of tracked time is painted: the colour of its purpose, the hatch of
/// unclear time, or plain activity blue when there is no purpose to show.
class PurposeFill {
public:
    enum class Kind { purpose, unclear, activity };

    static constexpr PurposeFill of(Purpose purpose) { return PurposeFill(Kind::purpose, purpose); }
    static constexpr PurposeFill unclear() { return PurposeFill(Kind::unclear, Purpose::unknown); }
    static constexpr PurposeFill activity() {
        return PurposeFill(Kind::activity, Purpose::unknown);
    }

    constexpr Kind kind() const { return kind_; }
    /// The purpose of a `purpose` fill; unknown for the other kinds.
    constexpr Purpose purpose() const { return purpose_; }

    // Only a purpose fill carries a purpose, so the purpose counts only there.
    friend constexpr bool operator==(const PurposeFill& a, const PurposeFill& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::purpose || a.purpose_ == b.purpose_);
    }

private:
    constexpr PurposeFill(Kind kind, Purpose purpose) : kind_(kind), purpose_(purpose) {}

    Kind kind_;
    Purpose purpose_;
};

} // namespace larkvale

template <> struct std::hash<larkvale::PurposeFill> {
    std::size_t operator()(const larkvale::PurposeFill& fill) const noexcept {
        const auto kind = static_cast<std::size_t>(fill.kind());
        return fill.kind() == larkvale::PurposeFill::Kind::purpose
                   ? 16 * (kind + 1) + static_cast<std::size_t>(fill.purpose())
                   : kind;
    }
};
