#pragma once

#include "Collection/PastDay/PowerLogEvent.h"
#include "Core/PastDayHistory.h"
#include "Platform/DateInterval.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// The power-management log (what `pmset -g log` prints) as display and video events, and
/// what they tell of one window: when the display was on and which processes played video.
namespace larkvale::PowerLogParser {

/// "yyyy-MM-dd HH:mm:ss Z": the first 25 characters of a line.
inline constexpr std::size_t timestampLength = 25;
inline constexpr std::string_view displayOnPrefix = "Display is turned on";
inline constexpr std::array<std::string_view, 2> displayOffPrefixes = {"Display is turned off",
                                                                       "Entering Sleep state"};
inline constexpr std::string_view assertionLinePrefix = "PID ";
/// Separates an assertion line's owner ("PID 123(Name) Created") from the rest.
inline constexpr std::string_view videoWakeLockMarker =
    " NoDisplaySleepAssertion \"Video Wake Lock\"";
inline constexpr std::string_view startVerb = "Created";
inline constexpr std::array<std::string_view, 3> videoEndVerbs = {"Released", "ClientDied",
                                                                  "TimedOut"};
inline constexpr std::string_view assertionIdentifierKey = "id:";

/// Every line that names one of the events, in line order. A line counts only in the log's
/// own form: a timestamp, a tab, then a message that begins with one of the prefixes.
std::vector<PowerLogEvent> events(std::string_view text);

/// The video event of an assertion line's owner ("PID 123(Name) Created") and the text
/// after the marker (" ... id:0xABC ..."); none for any other verb or a malformed line.
std::optional<PowerLogEvent::Kind> videoKind(std::string_view owner, std::string_view rest);

/// Spans with the display on, inside the window, in the order they closed. Events dated at
/// or after the window's end are ignored; earlier ones, also before the window, count. A
/// display still on runs to the window's end.
std::vector<DateInterval> displayOnIntervals(std::span<const PowerLogEvent> events,
                                             const DateInterval& window);

/// Playbacks inside the window, sorted by start (stably). A video still playing when the
/// display goes dark ends there; one never ended runs to the window's end.
std::vector<VideoPlayback> videoPlaybacks(std::span<const PowerLogEvent> events,
                                          const DateInterval& window);

} // namespace larkvale::PowerLogParser
