#pragma once

#include <optional>
#include <string>

namespace larkvale {

/// How far the preview has got with the application switches.
enum class PastDayAppHistoryState {
    /// Still being read.
    reading,
    /// The summary was built with them.
    available,
    /// Reading is over and the system kept none that could be read (always so on a desktop
    /// without a switch history).
    unavailable,
};

/// One of the four figures of the first-run preview.
struct PastDayTile {
    /// The tile's identity in the view: unique within one list.
    enum class Kind { dayStarted, longestStretch, appSwitches, appsOpened, video, screenSessions };

    Kind kind;
    /// Empty on a placeholder.
    std::string value;
    std::string label;
    std::optional<std::string> caption{};
    /// The value is still being worked out.
    bool isPlaceholder = false;

    bool operator==(const PastDayTile&) const = default;
};

} // namespace larkvale
