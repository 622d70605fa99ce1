#pragma once

#include "Core/RawValue.h"

namespace larkvale {

/// The input features an efficiency score is built from.
enum class EfficiencyFeature { modifierShare, keyRate, mouseMovement, clickRate, pasteboardRate };

template <> struct RawValues<EfficiencyFeature> {
    static constexpr std::array<std::string_view, 5> values = {
        "modifierShare", "keyRate", "mouseMovement", "clickRate", "pasteboardRate"};
};

} // namespace larkvale
