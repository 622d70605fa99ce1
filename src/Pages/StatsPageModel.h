#pragma once

#include "Components/Binding.h"
#include "Core/AppSettings.h"
#include "Core/DailyRhythmPoint.h"
#include "Core/DerivedMinute.h"
#include "Core/TrendRange.h"
#include "Pages/PastDays.h"
#include "Pages/StatsTiles.h"
#include "Pages/Subscriptions.h"
#include "Platform/Published.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace larkvale {

/// The stats page: one period of a day, week or month, stepped back through earlier ones,
/// as tiles, share bars and the daily rhythm. Today's minutes come live from the
/// derivation; each earlier day is read once in the background and kept for the life of
/// the model, in the past days it shares with other pages. While the page is hidden nothing is
/// recomputed; it is marked stale and recomputed once when it appears.
///
/// Main thread only.
class StatsPageModel : public std::enable_shared_from_this<StatsPageModel> {
public:
    static constexpr std::array<TrendRange, 3> ranges = {TrendRange::day, TrendRange::week,
                                                         TrendRange::month};
    static constexpr TrendRange defaultRange = TrendRange::day;

    /// Computes nothing until the page first appears. Follows today's minutes after the
    /// current ones, and the blocklist: a blocked term forgets every past day read, since
    /// the purge rewrote them. `source`'s lists and `settings` must outlive the model.
    static std::shared_ptr<StatsPageModel>
    create(DerivedDaySource source, const Published<AppSettings>& settings, PageServices services);

    StatsPageModel(const StatsPageModel&) = delete;
    StatsPageModel& operator=(const StatsPageModel&) = delete;

    const Published<TrendRange>& range() const { return range_; }
    /// 0 for the period containing now, -1 for the one before; never above 0.
    const Published<int>& periodOffset() const { return periodOffset_; }
    const Published<std::string>& periodLabel() const { return periodLabel_; }
    const Published<StatsSections>& sections() const { return sections_; }
    const Published<std::vector<DailyRhythmPoint>>& rhythm() const { return rhythm_; }
    /// Some past day of the period shown has not been read yet.
    const Published<bool>& isLoading() const { return isLoading_; }
    bool canGoForward() const { return periodOffset_.value() < 0; }
    /// The calendar the periods are cut in: charts of them draw their axes in it.
    Calendar calendar() const { return source_.calendar(); }

    /// The range picker's binding; reads the default range once the model is gone.
    Binding<TrendRange> rangeBinding();

    /// Another range starts at its current period; the same range changes nothing.
    void setRange(TrendRange range);
    void goBack();
    /// Nothing at the current period.
    void goForward();
    void pageDidAppear();
    void pageDidDisappear();
    /// Forgets the past days read: the logs they came from were rewritten.
    void forgetPastDays();

private:
    StatsPageModel(DerivedDaySource source, PageServices services);

    void todayMinutesChanged(std::shared_ptr<const std::vector<DerivedMinute>> minutes);
    void update();
    void updateWhenVisible();

    DerivedDaySource source_;
    PageServices services_;
    std::shared_ptr<PastDayCache> pastDays_;
    std::shared_ptr<const std::vector<DerivedMinute>> todayMinutes_;
    bool isVisible_ = false;
    bool needsUpdate_ = true;

    Publisher<TrendRange> range_{defaultRange};
    Publisher<int> periodOffset_{0};
    Publisher<std::string> periodLabel_;
    Publisher<StatsSections> sections_;
    Publisher<std::vector<DailyRhythmPoint>> rhythm_;
    Publisher<bool> isLoading_{true};

    // Last: ends the deliveries before the rest goes.
    Subscriptions subscriptions_;
};

} // namespace larkvale
