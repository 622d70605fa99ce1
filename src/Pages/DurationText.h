#pragma once

#include <cstdint>
#include <string>

/// The pages write durations four ways, each page its own: the activity stream counts
/// seconds, the stats tiles whole minutes, the streak tiles minutes and hours, the first-run
/// preview minutes with "<1m". Kept apart on purpose: their edges differ.
namespace larkvale::DurationText {

/// The activity stream's and the stats tiles' text of seconds, rounded down: "0s", "59s",
/// "1m", "1m 5s", "1h", "1h 5m" (seconds never beside hours; hours never folded into
/// days). Below one second, negative and not a number: "0s".
std::string seconds(double seconds);

/// The stats tiles' text of whole minutes: the stream's text of as many minutes from one
/// minute on ("1m", "1h 5m"), "0m" below.
std::string wholeMinutes(std::int64_t minutes);

/// The streak tiles' text of whole minutes: "45m", "1h", "1h 5m" (below 60 the minutes as
/// they are, negative ones included).
std::string streakMinutes(std::int64_t minutes);

/// The first-run preview's text of seconds: "0m" for none (or not a number), "<1m" below a
/// minute, then "45m", "1h", "1h 5m".
std::string preview(double seconds);

} // namespace larkvale::DurationText
