#pragma once

#include "Collection/PastDay/FrontmostRow.h"
#include "Collection/PastDay/PowerLogEvent.h"
#include "Platform/DateInterval.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace larkvale {

/// The system's own records that a past span is rebuilt from: power events, the
/// applications used, and the application switches. PastDayCommandSources reads them with
/// the system commands pmset, mdfind and log; LinuxPastDaySources from the systemd
/// journal and the desktop's recently-used file, and has no switch history.
///
/// Every operation is best effort (a source that cannot be read gives nothing) and may run
/// on several threads at once.
class PastDaySources {
public:
    virtual ~PastDaySources() = default;

    /// Display and video events in the order the source keeps them. Events before the
    /// window count too: they tell what was on when it began.
    virtual std::vector<PowerLogEvent> powerEvents(const DateInterval& window) const = 0;

    /// Locations of the applications last used inside the window (both ends included), in
    /// the source's order.
    virtual std::vector<std::filesystem::path>
    recentlyUsedApplications(const DateInterval& window) const = 0;

    /// Whether the application-switch history can be read at all; when it cannot, no switch
    /// is asked for.
    virtual bool canReadFrontmostChanges() const = 0;

    /// The application switches logged in one part of a window, or none when that read
    /// failed.
    virtual std::optional<std::vector<FrontmostRow>>
    frontmostRows(const DateInterval& chunk) const = 0;
};

} // namespace larkvale
