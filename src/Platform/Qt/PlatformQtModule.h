#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformQtModule {

inline constexpr std::string_view name = "PlatformQt";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "QtMainQueue: the main queue on Qt's event loop (posts from any thread, timers)",
    "QtBackgroundTasks: background work on a thread pool of its own",
    "BoottimeTimers: one-shot continuous timers, a timerfd on CLOCK_BOOTTIME each, watched by",
    "    the event loop",
    "QtNetworkAvailability: availability from QNetworkInformation, in a module opened at the "
    "first question; available where no backend or no module loads",
});

} // namespace larkvale::PlatformQtModule
