#include "Collection/PastDay/Linux/SystemJournal.h"

#include "Collection/PastDay/JsonLine.h"
#include "Platform/Text.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unistd.h>

namespace larkvale::SystemJournal {

namespace {

// A journal timestamp: microseconds as a decimal string.
std::optional<std::int64_t> microseconds(const boost::json::object& entry, std::string_view key) {
    const auto* value = entry.if_contains(key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    const std::string_view text = value->get_string();
    std::int64_t count = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (failure != std::errc() || end != text.data() + text.size() || count < 0) {
        return std::nullopt;
    }
    return count;
}

Date dateOf(std::int64_t microseconds) {
    return Date(
        std::chrono::duration_cast<Date::duration>(std::chrono::microseconds(microseconds)));
}

std::optional<PowerLogEvent> event(std::string_view line) {
    const auto entry = jsonObject(line);
    const auto* messageId = entry ? entry->if_contains("MESSAGE_ID") : nullptr;
    if (!messageId || !messageId->is_string()) {
        return std::nullopt;
    }
    const std::string_view id = messageId->get_string();
    const std::int64_t realtime = microseconds(*entry, "__REALTIME_TIMESTAMP").value_or(-1);
    if (realtime < 0) {
        return std::nullopt;
    }
    if (id == startupFinished) {
        // The monotonic clock counts from the kernel's start, and no sleep can come
        // between the boot and the end of start-up.
        const std::int64_t sinceBoot = microseconds(*entry, "__MONOTONIC_TIMESTAMP").value_or(-1);
        if (sinceBoot < 0 || sinceBoot > realtime) {
            return std::nullopt;
        }
        return PowerLogEvent{dateOf(realtime - sinceBoot), PowerLogEvent::DisplayOn{}};
    }
    if (id == sleepFinished) {
        return PowerLogEvent{dateOf(realtime), PowerLogEvent::DisplayOn{}};
    }
    if (id == sleepStarted || id == shutdownStarted) {
        return PowerLogEvent{dateOf(realtime), PowerLogEvent::DisplayOff{}};
    }
    return std::nullopt;
}

std::string unixTime(double seconds) {
    return "@" + std::to_string(static_cast<long long>(seconds));
}

} // namespace

std::vector<std::filesystem::path> standardLocations() {
    return {"/var/log/journal", "/run/log/journal"};
}

bool isReadable(std::span<const std::filesystem::path> locations) {
    for (const std::filesystem::path& location : locations) {
        std::error_code error;
        for (const auto& machine : std::filesystem::directory_iterator(location, error)) {
            if (::access((machine.path() / "system.journal").c_str(), R_OK) == 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> arguments(const DateInterval& window) {
    return {"--system",
            "--quiet",
            "--no-pager",
            "--output=json",
            "--output-fields=MESSAGE_ID",
            "--since=" + unixTime(std::floor(unixSeconds(window.start))),
            "--until=" + unixTime(std::ceil(unixSeconds(window.end))),
            "MESSAGE_ID=" + std::string(startupFinished),
            "MESSAGE_ID=" + std::string(sleepStarted),
            "MESSAGE_ID=" + std::string(sleepFinished),
            "MESSAGE_ID=" + std::string(shutdownStarted)};
}

std::vector<PowerLogEvent> powerEvents(std::string_view output, const DateInterval& window) {
    std::vector<PowerLogEvent> events;
    for (const std::string_view line : Text::nonEmptyLines(output)) {
        if (auto found = event(line)) {
            events.push_back(std::move(*found));
        }
    }
    std::ranges::stable_sort(events, {}, &PowerLogEvent::date);
    if (events.empty() || std::holds_alternative<PowerLogEvent::DisplayOff>(events.front().kind)) {
        events.insert(events.begin(), PowerLogEvent{window.start, PowerLogEvent::DisplayOn{}});
    }
    return events;
}

} // namespace larkvale::SystemJournal
