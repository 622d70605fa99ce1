#pragma once

#include "Collection/PastDay/PowerLogEvent.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The systemd journal as a record of when the machine was awake: a boot or a resume opens
/// a span, a sleep or a shutdown closes it. The journal knows nothing of the display, so the
/// spans are the machine's waking time, and it knows nothing of video.
namespace larkvale::SystemJournal {

inline constexpr std::string_view command = "/usr/bin/journalctl";
inline constexpr Seconds timeout{30};

// The journal's message ids of the four system events.
inline constexpr std::string_view startupFinished = "b07a249cd024414a82dd00cd181378ff";
inline constexpr std::string_view sleepStarted = "6bbd95ee977941e497c48be27c254128";
inline constexpr std::string_view sleepFinished = "8811e6df2a8e40f58a94cea26f8ebf14";
inline constexpr std::string_view shutdownStarted = "98268866d1d54a499c4e98921d93bc40";

/// Where journald keeps the system journal: persistent, then volatile.
std::vector<std::filesystem::path> standardLocations();

/// Whether this user can read the system journal ("system.journal" of a machine folder under
/// one of the locations). Without it journalctl quietly shows only the user's own entries.
bool isReadable(std::span<const std::filesystem::path> locations);

/// journalctl's arguments for the four events inside the window, as JSON lines.
std::vector<std::string> arguments(const DateInterval& window);

/// The events of journalctl's JSON lines, by date: a boot opens at the moment the kernel
/// started, a resume opens, a sleep or shutdown closes. The query starts at the window's
/// start, so what held before it is read from the first event: a close means the machine
/// was awake from the start, and no event at all means it was awake throughout (it runs
/// now).
std::vector<PowerLogEvent> powerEvents(std::string_view output, const DateInterval& window);

} // namespace larkvale::SystemJournal
