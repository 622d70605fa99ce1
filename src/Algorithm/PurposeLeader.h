#pragma once

#include "Core/Purpose.h"

#include <optional>

namespace larkvale {

/// The leading purpose of a set of purpose weights: one specific purpose, "could be for
/// anything", or nothing known.
class PurposeLeader {
public:
    /// `purpose` must not be unknown: an unknown leader is unknown().
    static PurposeLeader leading(Purpose purpose) { return PurposeLeader(purpose, false); }
    static PurposeLeader any() { return PurposeLeader(std::nullopt, true); }
    static PurposeLeader unknown() { return PurposeLeader(std::nullopt, false); }

    /// The purpose of a leader made by leading(); none for any() and unknown().
    std::optional<Purpose> purpose() const { return purpose_; }
    bool isAny() const { return isAny_; }
    bool isUnknown() const { return !purpose_ && !isAny_; }

    bool operator==(const PurposeLeader&) const = default;

private:
    PurposeLeader(std::optional<Purpose> purpose, bool isAny) : purpose_(purpose), isAny_(isAny) {}

    std::optional<Purpose> purpose_;
    bool isAny_;
};

} // namespace larkvale
