#pragma once

#include "Components/AppUsage.h"
#include "Core/PastDayHistory.h"
#include "Core/PastDaySummary.h"
#include "Core/PurposeTable.h"
#include "Pages/ApplicationIcons.h"
#include "Pages/PastDayPreviewDisplay.h"
#include "Pages/PastDayPreviewText.h"
#include "Pages/PastDayReading.h"
#include "Platform/Clock.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The first-run preview: the last 24 hours rebuilt from what the computer already keeps,
/// shown before anything was tracked. Nothing is stored or sent.
///
/// A load publishes the loading display at once, then a summary of the system history
/// while the application switches are still being read, then the final display. Reads run
/// off the main thread and are never waited for; a newer load only keeps an older one from
/// publishing. Confined to the main thread; owned by a shared pointer, which the reads
/// hold weakly.
class PastDayPreviewModel : public std::enable_shared_from_this<PastDayPreviewModel> {
public:
    /// The purpose table in force when a summary is made.
    using PurposeTableProvider = std::function<PurposeTable()>;

    /// The preview always covers the 24 hours up to the moment it reads the clock.
    static constexpr Seconds windowDuration{86400};

    static constexpr std::string_view subtitle =
        "Pieced together from what your computer already keeps. No data was sent to our "
        "servers.";
    static constexpr std::string_view emptySubtitle =
        "Your computer hasn't kept enough history for a preview yet. Your timeline starts "
        "now.";
    static constexpr std::string_view readingStatus = "Replaying 24 hours of app switches\u2026";
    /// While reading on a system that keeps no switches: there are none to replay.
    static constexpr std::string_view readingWithoutSwitchesStatus =
        "Reading what this computer kept of the last 24 hours\u2026";
    static constexpr std::string_view unavailableStatus =
        "This computer doesn't keep a history of app switches, so time per app starts now.";

    /// Shows the loading display of the window that ends now; reads nothing yet.
    static std::shared_ptr<PastDayPreviewModel>
    make(PastDayReading& reader, const ApplicationIcons& icons, PurposeTableProvider purposeTable,
         const Clock& clock, const MainQueue& mainQueue, Calendar calendar, Locale locale);

    PastDayPreviewModel(const PastDayPreviewModel&) = delete;
    PastDayPreviewModel& operator=(const PastDayPreviewModel&) = delete;

    const Published<PastDayPreviewDisplay>& display() const { return display_; }
    const PastDayPreviewText& text() const { return text_; }

    /// Starts (or starts again) reading the 24 hours up to now; returns at once.
    void load();

    /// The application's icon; looked up once per identifier, misses included.
    std::optional<AppIconName> icon(const std::string& bundleIdentifier);

    /// What the window shows of a summary (none while the system history is read).
    /// `keepsAppSwitches`: the system has a switch history to read at all.
    static PastDayPreviewDisplay display(const std::optional<PastDaySummary>& summary,
                                         const DateInterval& window, bool isReadingAppHistory,
                                         const PastDayPreviewText& text,
                                         bool keepsAppSwitches = true);

private:
    PastDayPreviewModel(PastDayReading& reader, const ApplicationIcons& icons,
                        PurposeTableProvider purposeTable, const Clock& clock,
                        const MainQueue& mainQueue, Calendar calendar, Locale locale);

    static PastDayPreviewDisplay::Breakdown breakdown(const std::optional<PastDaySummary>& summary,
                                                      PastDayAppHistoryState appHistory);

    /// The reads of one load as they come in; each answers once.
    struct RunningLoad {
        std::uint64_t generation = 0;
        DateInterval window;
        bool keepsAppSwitches = true;
        std::optional<PastDayHistory> history{};
        std::optional<std::optional<std::vector<FrontmostChange>>> changes{};
    };

    void systemHistoryRead(std::uint64_t generation, PastDayHistory history);
    void frontmostChangesRead(std::uint64_t generation,
                              std::optional<std::vector<FrontmostChange>> changes);
    void finishIfComplete();
    void publish(const PastDayHistory& history, const RunningLoad& load, bool isReadingAppHistory);

    Publisher<PastDayPreviewDisplay> display_;
    PastDayReading& reader_;
    const ApplicationIcons& icons_;
    PurposeTableProvider purposeTable_;
    const Clock& clock_;
    const MainQueue& mainQueue_;
    PastDayPreviewText text_;
    std::uint64_t loadGeneration_ = 0;
    std::optional<RunningLoad> running_;
    std::map<std::string, std::optional<AppIconName>, std::less<>> iconCache_;
};

} // namespace larkvale
