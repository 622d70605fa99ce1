#include "Collection/PastDay/PowerLogParser.h"

#include "Collection/PastDay/LogTimestamp.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <utility>

namespace larkvale::PowerLogParser {

namespace {

std::optional<PowerLogEvent::Kind> kindOf(std::string_view message) {
    if (message.starts_with(displayOnPrefix)) {
        return PowerLogEvent::DisplayOn{};
    }
    for (const std::string_view prefix : displayOffPrefixes) {
        if (message.starts_with(prefix)) {
            return PowerLogEvent::DisplayOff{};
        }
    }
    if (!message.starts_with(assertionLinePrefix)) {
        return std::nullopt;
    }
    const std::size_t marker = message.find(videoWakeLockMarker);
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    return videoKind(message.substr(0, marker),
                     message.substr(marker + videoWakeLockMarker.size()));
}

// The text up to the first whitespace character (any Unicode white space).
std::string_view untilWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t begin = offset;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint >= 0 && u_isUWhiteSpace(codePoint)) {
            return text.substr(0, static_cast<std::size_t>(begin));
        }
    }
    return text;
}

} // namespace

std::vector<PowerLogEvent> events(std::string_view input) {
    // Text from the system is made valid UTF-8 first, as every text in the system is.
    const std::string text = Text::sanitizedUtf8(input);
    std::vector<PowerLogEvent> found;
    for (const std::string_view line : Text::nonEmptyLines(text)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        const auto kind = kindOf(line.substr(tab + 1));
        if (!kind) {
            continue;
        }
        if (const auto date = LogTimestamp::parse(line.substr(0, timestampLength), 0, " ")) {
            found.push_back({*date, *kind});
        }
    }
    return found;
}

std::optional<PowerLogEvent::Kind> videoKind(std::string_view owner, std::string_view rest) {
    const std::size_t lastSpace = owner.rfind(' ');
    if (owner.empty() || lastSpace == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view verb = owner.substr(lastSpace + 1);
    const std::size_t open = owner.find('(');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = owner.substr(0, lastSpace).rfind(')');
    if (close == std::string_view::npos || close <= open) {
        return std::nullopt;
    }
    const std::size_t key = rest.find(assertionIdentifierKey);
    if (key == std::string_view::npos) {
        return std::nullopt;
    }
    // Whitespace right after the key leaves the identifier empty: it is not skipped.
    const std::string identifier(untilWhitespace(rest.substr(key + assertionIdentifierKey.size())));
    if (identifier.empty()) {
        return std::nullopt;
    }
    if (verb == startVerb) {
        return PowerLogEvent::VideoStarted{identifier,
                                           std::string(owner.substr(open + 1, close - open - 1))};
    }
    if (std::ranges::find(videoEndVerbs, verb) != videoEndVerbs.end()) {
        return PowerLogEvent::VideoEnded{identifier};
    }
    return std::nullopt;
}

std::vector<DateInterval> displayOnIntervals(std::span<const PowerLogEvent> events,
                                             const DateInterval& window) {
    bool isOn = false;
    Date start{};
    std::vector<DateInterval> spans;
    for (const PowerLogEvent& event : events) {
        if (!(event.date < window.end)) {
            continue;
        }
        if (std::holds_alternative<PowerLogEvent::DisplayOn>(event.kind)) {
            // A repeated display-on keeps the earlier start.
            start = isOn ? start : event.date;
            isOn = true;
        } else if (std::holds_alternative<PowerLogEvent::DisplayOff>(event.kind) && isOn) {
            // A clock set back can close a span before it opened: that pair gives nothing.
            if (event.date > start) {
                spans.push_back({start, event.date});
            }
            isOn = false;
        }
    }
    if (isOn) {
        spans.push_back({start, std::max(window.end, start)});
    }
    std::vector<DateInterval> inside;
    for (const DateInterval& span : spans) {
        if (const auto part = span.clippedTo(window)) {
            inside.push_back(*part);
        }
    }
    return inside;
}

std::vector<VideoPlayback> videoPlaybacks(std::span<const PowerLogEvent> events,
                                          const DateInterval& window) {
    struct Open {
        std::string identifier;
        Date start;
        std::string processName;
        std::optional<Date> firstDisplayOff{};
    };
    std::vector<Open> open; // in the order the assertions were created
    const auto openNamed = [&](const std::string& identifier) {
        return std::ranges::find(open, identifier, &Open::identifier);
    };
    std::vector<VideoPlayback> playbacks;
    const auto add = [&](Date start, Date end, std::string processName) {
        // A clock set back can end a playback before it began: that gives nothing.
        if (const auto part = DateInterval{start, std::max(start, end)}.clippedTo(window)) {
            playbacks.emplace_back(*part, std::move(processName));
        }
    };
    for (const PowerLogEvent& event : events) {
        if (!(event.date < window.end)) {
            continue;
        }
        if (const auto* started = std::get_if<PowerLogEvent::VideoStarted>(&event.kind)) {
            // A second start under one identifier replaces the first.
            if (const auto same = openNamed(started->assertionIdentifier); same != open.end()) {
                open.erase(same);
            }
            open.push_back({started->assertionIdentifier, event.date, started->processName});
        } else if (const auto* ended = std::get_if<PowerLogEvent::VideoEnded>(&event.kind)) {
            if (const auto entry = openNamed(ended->assertionIdentifier); entry != open.end()) {
                add(entry->start, event.date, std::move(entry->processName));
                open.erase(entry);
            }
        } else if (std::holds_alternative<PowerLogEvent::DisplayOff>(event.kind)) {
            for (Open& entry : open) {
                entry.firstDisplayOff = entry.firstDisplayOff.value_or(event.date);
            }
        }
    }
    for (Open& entry : open) {
        add(entry.start, entry.firstDisplayOff.value_or(std::max(window.end, entry.start)),
            std::move(entry.processName));
    }
    std::ranges::stable_sort(playbacks, {},
                             [](const VideoPlayback& p) { return p.interval.start; });
    return playbacks;
}

} // namespace larkvale::PowerLogParser
