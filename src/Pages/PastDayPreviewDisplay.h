#pragma once

#include "Components/DayRibbon.h"
#include "Components/ShareBar.h"
#include "Pages/PastDayAppRow.h"
#include "Pages/PastDayTile.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace larkvale {

/// An application used in the window, when its time cannot be told.
struct PastDayOpenedApp {
    std::string bundleIdentifier;
    std::string name;

    bool operator==(const PastDayOpenedApp&) const = default;
};

/// Everything the first-run preview window shows at one moment, already formatted.
struct PastDayPreviewDisplay {
    /// Time by purpose and the top applications.
    struct Purposes {
        std::vector<PurposeShareEntry> shares;
        std::vector<PastDayAppRow> apps;

        bool operator==(const Purposes&) const = default;
    };
    /// The applications used, when there is no time per application.
    struct OpenedApps {
        std::vector<PastDayOpenedApp> apps;

        bool operator==(const OpenedApps&) const = default;
    };
    /// No breakdown section.
    struct Hidden {
        bool operator==(const Hidden&) const = default;
    };
    using Breakdown = std::variant<Hidden, Purposes, OpenedApps>;

    /// The 24 hours shown.
    DateInterval window{};
    /// The text under the title.
    std::string subtitle{};
    /// Until the first summary exists.
    bool isLoadingSystemHistory = true;
    /// A summary exists and has no screen time.
    bool isEmpty = false;
    /// Seconds the screen was on in the window; 0 without a summary.
    Seconds screenTime{};
    std::vector<DayRibbon::Segment> ribbonSegments{};
    std::vector<DateInterval> videoIntervals{};
    std::vector<DayRibbon::AxisLabel> axisLabels{};
    /// Midnight to 06:00 of every day the window touches.
    std::vector<DateInterval> nightIntervals{};
    /// The line under the ribbon.
    std::optional<std::string> statusText{};
    /// The status tells of reading still going on, not of how it ended.
    bool isStatusInProgress = false;
    std::vector<PastDayTile> tiles{};
    Breakdown breakdown{};

    bool operator==(const PastDayPreviewDisplay&) const = default;
};

} // namespace larkvale
