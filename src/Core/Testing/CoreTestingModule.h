#pragma once

#include <array>
#include <string_view>

namespace larkvale::CoreTestingModule {

inline constexpr std::string_view name = "CoreTesting";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "InMemoryEventStore, InMemorySessionMinuteStore: the two logs in memory, with the paging, "
    "interval, purge and rewrite rules of the stores, and rows() to inspect them",
    "InMemoryDerivedMinuteStore: derived days in memory, keyed by the day a calendar puts the "
    "given date in",
    "RecordingEventSink, RecordingSessionMinuteSink: keep every row handed to them, in order",
    "InMemorySettingsStore, InMemoryPurposeOverrideStore: settings and purpose overrides kept "
    "in memory (defaults and the empty table until saved); the settings store counts saves",
});

} // namespace larkvale::CoreTestingModule
