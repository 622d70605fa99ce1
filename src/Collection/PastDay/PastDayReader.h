#pragma once

#include "Collection/PastDay/ApplicationWorkspace.h"
#include "Collection/PastDay/OwnApplication.h"
#include "Collection/PastDay/PastDaySources.h"
#include "Core/PastDayHistory.h"
#include "Platform/DateInterval.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace larkvale {

/// Rebuilds a span of the past (the first-run preview asks for the 24 hours up to now) from
/// what the system keeps anyway. Nothing is written and nothing is sent.
///
/// Both reads block until their sources answer, so they run off the main thread; each
/// source runs on a thread of its own (up to six at once when both reads run), so that a
/// small pool does not queue them behind each other. Every call works afresh; the reader
/// itself holds no state and may be used from any thread.
class PastDayReader {
public:
    /// The application switches are read in this many parts of the window at once.
    static constexpr int unifiedLogChunkCount = 4;

    PastDayReader(const PastDaySources& sources, const ApplicationWorkspace& workspace,
                  OwnApplication ownApplication);

    /// Display-on time, video playbacks and the applications used, without the application
    /// switches. Never fails: a source that fails contributes nothing.
    PastDayHistory readSystemHistory(const DateInterval& window) const;

    /// The application switches inside the window (both ends included), in date order,
    /// with repeats of one application folded and the system itself left out. None when
    /// the history cannot be read or any part of it failed; empty when it held no switch.
    std::optional<std::vector<FrontmostChange>>
    readFrontmostChanges(const DateInterval& window) const;

    /// Whether this system keeps an application-switch history at all; without one,
    /// readFrontmostChanges() gives none.
    bool canReadFrontmostChanges() const { return sources_.canReadFrontmostChanges(); }

    /// The applications used (by location) and those running as ordinary applications,
    /// one per identifier, never the system itself, sorted by name in the user's locale
    /// ignoring case.
    std::vector<PastDayApp>
    openedApps(const std::vector<std::filesystem::path>& recentlyUsedApplicationURLs) const;

    /// `count` consecutive parts of equal length; the last ends exactly at the window's end.
    static std::vector<DateInterval> chunks(const DateInterval& window, int count);

private:
    const PastDaySources& sources_;
    const ApplicationWorkspace& workspace_;
    OwnApplication ownApplication_;
};

} // namespace larkvale
