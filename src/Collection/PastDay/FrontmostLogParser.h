#pragma once

#include "Collection/PastDay/FrontmostRow.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The unified log's records of applications coming to the front (one JSON object a line)
/// as dated bundle identifiers.
namespace larkvale::FrontmostLogParser {

inline constexpr std::string_view timestampKey = "timestamp";
inline constexpr std::string_view eventMessageKey = "eventMessage";
/// In the message, an application's identity follows this.
inline constexpr std::string_view applicationMarker = "[app<";
inline constexpr std::string_view identityPrefix = "application.";

/// One row per line that is a JSON object with a "timestamp" of the form
/// "yyyy-MM-dd HH:mm:ss.SSSSSS-0800" and an "eventMessage" naming an application; other lines
/// are skipped one by one. In line order.
std::vector<FrontmostRow> rows(std::string_view newlineDelimitedJSON);

/// The identity after "[app<", up to "(" or ">", without an "application." prefix and
/// without two trailing numeric parts (a version) when at least one part stays before them.
std::optional<std::string> bundleIdentifier(std::string_view eventMessage);

/// The rows without neighbours of one application: the first row of each run stays.
std::vector<FrontmostRow> collapsingRepeats(std::span<const FrontmostRow> rows);

} // namespace larkvale::FrontmostLogParser
