#pragma once

#include "Components/ColorToken.h"

#include <optional>
#include <string>

namespace larkvale {

/// One figure of a stat tile grid: a small title, the value, a caption and an optional
/// highlighted badge.
struct StatTileModel {
    /// Unique within one grid.
    std::string id;
    std::string title;
    /// Already formatted.
    std::string value;
    /// May be empty.
    std::string caption;
    std::optional<std::string> highlight;

    friend bool operator==(const StatTileModel&, const StatTileModel&) = default;
};

/// The larger tile with a tinted symbol badge, with a loading look.
struct IconStatTileModel {
    /// The symbol in the badge.
    std::string systemImage;
    std::string value;
    std::string label;
    std::optional<std::string> caption;
    /// The symbol's colour and its circle's.
    ColorToken tint = ColorToken::named(SystemColor::blue);
    /// While the caller's data is loading.
    bool isPlaceholder = false;

    /// What the figure shows while loading, redacted.
    static constexpr const char* placeholderValue = "00:00 AM";

    friend bool operator==(const IconStatTileModel&, const IconStatTileModel&) = default;
};

} // namespace larkvale
