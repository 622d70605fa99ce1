#include "Core/EventType.h"

#include "Core/EventKind.h"

#include <vector>

namespace larkvale {

std::string_view displayName(EventType type) {
    switch (type) {
    case EventType::lifecycle:
        return "Logging start and stop";
    case EventType::sessions:
        return "App sessions";
    case EventType::windowSwitches:
        return "Window switches start sessions";
    case EventType::titleChanges:
        return "Title changes start sessions";
    case EventType::screenLock:
        return "Screen lock";
    case EventType::sleep:
        return "Sleep and wake";
    case EventType::displaySleep:
        return "Display sleep";
    case EventType::screensaver:
        return "Screensaver";
    case EventType::audioOutput:
        return "Audio playback";
    case EventType::audioInput:
        return "Microphone";
    case EventType::video:
        return "Video playback";
    }
    return {};
}

bool canBeDisabled(EventType type) {
    switch (type) {
    case EventType::lifecycle:
    case EventType::sessions:
    case EventType::screenLock:
    case EventType::sleep:
        return false;
    case EventType::windowSwitches:
    case EventType::titleChanges:
    case EventType::displaySleep:
    case EventType::screensaver:
    case EventType::audioOutput:
    case EventType::audioInput:
    case EventType::video:
        return true;
    }
    return true;
}

bool requiresAccessibility(EventType type) {
    return type == EventType::windowSwitches || type == EventType::titleChanges;
}

std::span<const EventKind> kinds(EventType type) {
    static const auto kindsByType = [] {
        std::array<std::vector<EventKind>, caseCount<EventType>()> table;
        for (const auto kind : allCases<EventKind>()) {
            table[static_cast<std::size_t>(eventType(kind))].push_back(kind);
        }
        return table;
    }();
    return kindsByType[static_cast<std::size_t>(type)];
}

} // namespace larkvale
