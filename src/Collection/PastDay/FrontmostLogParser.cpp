#include "Collection/PastDay/FrontmostLogParser.h"

#include "Collection/PastDay/JsonLine.h"
#include "Collection/PastDay/LogTimestamp.h"
#include "Platform/Text.h"

#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace larkvale::FrontmostLogParser {

namespace {

// Non-empty and made only of characters with a numeric value (digits of any script too).
bool isNumeric(std::string_view part) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(part.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(part.size(), INT32_MAX));
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint < 0 || u_getIntPropertyValue(codePoint, UCHAR_NUMERIC_TYPE) == U_NT_NONE) {
            return false;
        }
    }
    return !part.empty();
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<FrontmostRow> row(std::string_view line) {
    if (!line.starts_with('{')) {
        return std::nullopt;
    }
    const auto record = jsonObject(line);
    const auto* timestamp = record ? record->if_contains(timestampKey) : nullptr;
    const auto* message = record ? record->if_contains(eventMessageKey) : nullptr;
    if (!timestamp || !timestamp->is_string() || !message || !message->is_string()) {
        return std::nullopt;
    }
    const auto date = LogTimestamp::parse(timestamp->get_string(), 6, "");
    const auto identifier = date ? bundleIdentifier(message->get_string()) : std::nullopt;
    if (!identifier) {
        return std::nullopt;
    }
    return FrontmostRow{*date, *identifier};
}

} // namespace

std::vector<FrontmostRow> rows(std::string_view newlineDelimitedJSON) {
    std::vector<FrontmostRow> found;
    for (const std::string_view line : Text::nonEmptyLines(newlineDelimitedJSON)) {
        if (auto parsed = row(line)) {
            found.push_back(std::move(*parsed));
        }
    }
    return found;
}

std::optional<std::string> bundleIdentifier(std::string_view eventMessage) {
    const std::size_t marker = eventMessage.find(applicationMarker);
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view candidate = eventMessage.substr(marker + applicationMarker.size());
    candidate = candidate.substr(0, candidate.find_first_of("(>"));
    if (candidate.starts_with(identityPrefix)) {
        candidate.remove_prefix(identityPrefix.size());
    }
    std::vector<std::string_view> parts = split(candidate, '.');
    if (parts.size() >= 3 && isNumeric(parts[parts.size() - 1]) &&
        isNumeric(parts[parts.size() - 2])) {
        parts.resize(parts.size() - 2);
    }
    std::string identifier;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        identifier += i == 0 ? "" : ".";
        identifier += parts[i];
    }
    if (identifier.empty()) {
        return std::nullopt;
    }
    return identifier;
}

std::vector<FrontmostRow> collapsingRepeats(std::span<const FrontmostRow> rows) {
    std::vector<FrontmostRow> kept;
    for (const FrontmostRow& row : rows) {
        if (kept.empty() || kept.back().bundleIdentifier != row.bundleIdentifier) {
            kept.push_back(row);
        }
    }
    return kept;
}

} // namespace larkvale::FrontmostLogParser
