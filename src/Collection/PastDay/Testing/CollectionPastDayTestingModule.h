#pragma once

#include <array>
#include <string_view>

namespace larkvale::CollectionPastDayTestingModule {

inline constexpr std::string_view name = "CollectionPastDayTesting";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "RecordingCommandRunner(respond): a CommandRunning that records every call and answers",
    "    from a function",
    "StaticApplicationWorkspace: an ApplicationWorkspace made of values",
});

} // namespace larkvale::CollectionPastDayTestingModule
