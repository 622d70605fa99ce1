#pragma once

#include <array>
#include <string_view>

namespace larkvale::CollectionModule {

inline constexpr std::string_view name = "Collection";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "ActivityLogger(recorder, minuteSink, settings, purposeTable, device, ports, ...): start(),",
    "    stop(); no session while locked, screensaver, display or system asleep; publishes",
    "    isRunning, currentFocus (none when blocked) and the shown audio and video apps",
    "AccessibilityStatus: isTrusted(), promptIfNeeded(), changed()",
    "AccessibilityCollector, FocusInspector, AccessibilityElements: focus capture with bounded",
    "    searches and one question budget per focus change; never asks this process",
    "WorkspaceCollector, DistributedNotificationCollector: activations, sleep, wake, display",
    "    sleep, lock and screensaver as focus changes and events",
    "InputCounterPoller, AudioPoller, VideoPoller, ProcessNames: the pollers and their names",
    "InteractionSampler(counters, sessions): every 1 s one interaction sample; notes input",
    "    since the last focus sample",
    "FocusSampler(accessibility, interaction, sessions): every 5 s the focused role and the",
    "    characters added to a text element over a window with input, deletions as none",
    "MediaSampler(audioOutput, video, sessions): every 15 s the confirmed output and video",
    "    applications, after the audio and video pollers of the same tick",
    "InteractionSource, FocusSnapshotSource: what the samplers read their sources through",
    "FocusSnapshot: app, title, urlHost, documentPath, role, characterCount, elementGeneration",
    "InputReading: the input counters, pointer place and pasteboard count at one instant;",
    "    deltas(from, to) with counters that went back adding nothing",
});

} // namespace larkvale::CollectionModule
