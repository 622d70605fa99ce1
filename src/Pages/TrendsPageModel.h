#pragma once

#include "Algorithm/DayMinutes.h"
#include "Components/Binding.h"
#include "Components/StatTileModel.h"
#include "Core/AppSettings.h"
#include "Core/DerivedMinute.h"
#include "Core/Recommendation.h"
#include "Core/TrendRange.h"
#include "Pages/PastDays.h"
#include "Pages/Subscriptions.h"
#include "Pages/TrendChartBuckets.h"
#include "Platform/DateInterval.h"
#include "Platform/Published.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One chart of the trends page as shown: its range, which period of it, and what it draws.
struct TrendChartState {
    TrendRange range = TrendRange::day;
    /// 0 for the period containing now, -1 for the one before; never above 0.
    int periodOffset = 0;
    DateInterval period;
    std::string periodLabel;
    TrendChartContent content;
    /// Some day of the period other than today has not been read yet.
    bool isLoading = false;

    bool canGoForward() const { return periodOffset < 0; }

    bool operator==(const TrendChartState&) const = default;
};

/// The trends page: three charts, each with its own range and period; streak and personal
/// best tiles and recommendations over the last 30 days and today. Past days are read in
/// the background and kept for the life of the model; the 30 days of history are read once
/// per calendar day. While the page is hidden nothing is recomputed; it is marked stale
/// and recomputed once when it appears.
///
/// Main thread only.
class TrendsPageModel : public std::enable_shared_from_this<TrendsPageModel> {
public:
    static constexpr int historyDayCount = 30;
    static constexpr TrendRange defaultRange = TrendRange::day;

    /// Reads nothing until the page first appears; every chart starts at today, empty.
    /// Follows today's minutes after the current ones, and the blocklist: a blocked term
    /// forgets every past day read, since the purge rewrote them. `source`'s lists and
    /// `settings` must outlive the model.
    static std::shared_ptr<TrendsPageModel>
    create(DerivedDaySource source, const Published<AppSettings>& settings, PageServices services);

    TrendsPageModel(const TrendsPageModel&) = delete;
    TrendsPageModel& operator=(const TrendsPageModel&) = delete;

    const Published<std::map<TrendChart, TrendChartState>>& charts() const { return charts_; }
    const Published<std::vector<Recommendation>>& recommendations() const {
        return recommendations_;
    }
    const Published<std::vector<StatTileModel>>& streakTiles() const { return streakTiles_; }
    const Published<std::vector<StatTileModel>>& personalBestTiles() const {
        return personalBestTiles_;
    }
    const Published<bool>& isLoadingHistory() const { return isLoadingHistory_; }

    TrendChartState state(TrendChart chart) const;
    /// The calendar the periods are cut in: charts of them draw their axes in it.
    Calendar calendar() const { return source_.calendar(); }
    /// The chart's range picker; reads the default range once the model is gone.
    Binding<TrendRange> rangeBinding(TrendChart chart);

    /// Another range starts the chart at its current period; the same range changes nothing.
    void setRange(TrendRange range, TrendChart chart);
    void goBack(TrendChart chart);
    /// Nothing at the current period.
    void goForward(TrendChart chart);
    void pageDidAppear();
    void pageDidDisappear();
    /// Forgets the past days read and the history: the logs they came from were rewritten.
    void forgetPastDays();

private:
    TrendsPageModel(DerivedDaySource source, PageServices services);

    TrendChartState initialState(TrendChart chart, Date now, const Calendar& calendar) const;
    void todayMinutesChanged(std::shared_ptr<const std::vector<DerivedMinute>> minutes);
    void refreshIfNeeded();
    // The history, then today: today's entry is brought up to date here, not on every change.
    const std::vector<DayMinutes>& recentDays(const Calendar& calendar);
    void updateBestsAndStreaks(const std::vector<DayMinutes>& days, const Calendar& calendar);
    void updateBuckets();
    void loadHistory(Date todayStart, const Calendar& calendar);
    void finishLoadingHistory(PastDayCache::Days days, Date todayStart, std::uint64_t generation);
    void changeChart(TrendChart chart, const std::function<bool(TrendChartState&)>& change);

    DerivedDaySource source_;
    PageServices services_;
    std::shared_ptr<PastDayCache> pastDays_;
    // The days of the history, oldest first, then today's (always there).
    std::vector<DayMinutes> recentDays_;
    bool isTodayEntryStale_ = true;
    std::optional<Date> historyTodayStart_;
    // Raised when the past days are forgotten: a history read begun before is dropped.
    std::uint64_t historyGeneration_ = 0;
    std::shared_ptr<const std::vector<DerivedMinute>> todayMinutes_;
    bool isVisible_ = false;
    bool needsRecompute_ = true;

    Publisher<std::map<TrendChart, TrendChartState>> charts_;
    Publisher<std::vector<Recommendation>> recommendations_;
    Publisher<std::vector<StatTileModel>> streakTiles_;
    Publisher<std::vector<StatTileModel>> personalBestTiles_;
    Publisher<bool> isLoadingHistory_{false};

    // Last: ends the deliveries before the rest goes.
    Subscriptions subscriptions_;
};

} // namespace larkvale
