#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformTestingModule {

inline constexpr std::string_view name = "PlatformTesting";

inline constexpr std::array<std::string_view, 4> publicSurface = {
    "ManualClock: a clock tests set and advance",
    "ManualMainQueue: a main queue on virtual time; advance(seconds) fires due timers in "
    "time order and runs posted work",
    "InlineBackgroundTasks, ThreadBackgroundTasks: background work inline or on real "
    "threads, with waitUntilIdle()",
    "ScopedLocale: puts the whole process in another locale until destroyed",
};

} // namespace larkvale::PlatformTestingModule
