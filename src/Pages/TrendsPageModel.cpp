#include "Pages/TrendsPageModel.h"

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DaySummary.h"
#include "Algorithm/StreakCalculator.h"
#include "Algorithm/TrendsCalculator.h"
#include "Pages/BestsAndStreaksTiles.h"
#include "Pages/TrendPeriods.h"

#include <algorithm>
#include <set>

namespace larkvale {

std::shared_ptr<TrendsPageModel> TrendsPageModel::create(DerivedDaySource source,
                                                         const Published<AppSettings>& settings,
                                                         PageServices services) {
    std::shared_ptr<TrendsPageModel> model(new TrendsPageModel(source, services));
    model->subscriptions_.follow(
        source.todayMinutes, Delivery::laterValues, model,
        [](TrendsPageModel& target, const ListSnapshot<DerivedMinute>& today) {
            target.todayMinutesChanged(today.rows);
        });
    model->subscriptions_.follow(
        settings, [](const AppSettings& value) { return value.blocklist(); }, Delivery::changes,
        model, [](TrendsPageModel& target, const Blocklist&) { target.forgetPastDays(); });
    return model;
}

TrendsPageModel::TrendsPageModel(DerivedDaySource source, PageServices services)
    : source_(std::move(source)), services_(services), pastDays_(source_.pastDays),
      todayMinutes_(source_.todayMinutes.snapshot()), subscriptions_(services.mainQueue) {
    const Calendar calendar = source_.calendar();
    const Date now = services_.clock.now();
    std::map<TrendChart, TrendChartState> charts;
    for (const TrendChart chart : allTrendCharts) {
        charts.emplace(chart, initialState(chart, now, calendar));
    }
    charts_.set(std::move(charts));
    recentDays_.emplace_back(calendar.startOfDay(now));
}

TrendChartState TrendsPageModel::initialState(TrendChart chart, Date now,
                                              const Calendar& calendar) const {
    TrendChartState state;
    state.range = defaultRange;
    state.period = TrendsCalculator::period(defaultRange, now, calendar);
    state.periodLabel = TrendPeriods::label(defaultRange, 0, state.period, now, calendar);
    state.content = TrendChartBuckets::content(chart, std::span<const DerivedMinute>(),
                                               defaultRange, state.period, now, calendar);
    return state;
}

TrendChartState TrendsPageModel::state(TrendChart chart) const {
    const auto found = charts_.value().find(chart);
    if (found != charts_.value().end()) {
        return found->second;
    }
    return initialState(chart, services_.clock.now(), source_.calendar());
}

Binding<TrendRange> TrendsPageModel::rangeBinding(TrendChart chart) {
    return WeakModel<TrendsPageModel>(shared_from_this())
        .binding(
            defaultRange,
            [chart](const TrendsPageModel& model) { return model.state(chart).range; },
            [chart](TrendsPageModel& model, const TrendRange& range) {
                model.setRange(range, chart);
            });
}

void TrendsPageModel::changeChart(TrendChart chart,
                                  const std::function<bool(TrendChartState&)>& change) {
    auto charts = charts_.value();
    const auto found = charts.find(chart);
    if (found == charts.end() || !change(found->second)) {
        return;
    }
    charts_.set(std::move(charts));
    updateBuckets();
}

void TrendsPageModel::setRange(TrendRange range, TrendChart chart) {
    changeChart(chart, [range](TrendChartState& state) {
        if (state.range == range) {
            return false;
        }
        state.range = range;
        state.periodOffset = 0;
        return true;
    });
}

void TrendsPageModel::goBack(TrendChart chart) {
    changeChart(chart, [](TrendChartState& state) {
        --state.periodOffset;
        return true;
    });
}

void TrendsPageModel::goForward(TrendChart chart) {
    changeChart(chart, [](TrendChartState& state) {
        if (state.periodOffset >= 0) {
            return false;
        }
        ++state.periodOffset;
        return true;
    });
}

void TrendsPageModel::pageDidAppear() {
    isVisible_ = true;
    refreshIfNeeded();
}

void TrendsPageModel::pageDidDisappear() {
    isVisible_ = false;
}

void TrendsPageModel::forgetPastDays() {
    pastDays_->clear();
    recentDays_.erase(recentDays_.begin(), recentDays_.end() - 1);
    historyTodayStart_.reset();
    ++historyGeneration_;
    needsRecompute_ = true;
    if (isVisible_) {
        refreshIfNeeded();
    }
}

void TrendsPageModel::refreshIfNeeded() {
    assertMainThread(services_.mainQueue);
    const Calendar calendar = source_.calendar();
    const Date todayStart = calendar.startOfDay(services_.clock.now());
    if (historyTodayStart_ != todayStart) {
        loadHistory(todayStart, calendar);
        return;
    }
    if (!needsRecompute_) {
        return;
    }
    needsRecompute_ = false;
    const std::vector<DayMinutes>& days = recentDays(calendar);
    recommendations_.setIfChanged(TrendsCalculator::recommendations(days, calendar));
    updateBestsAndStreaks(days, calendar);
    updateBuckets();
}

const std::vector<DayMinutes>& TrendsPageModel::recentDays(const Calendar& calendar) {
    DayMinutes& today = recentDays_.back();
    const Date todayStart = historyTodayStart_.value_or(calendar.startOfDay(services_.clock.now()));
    if (isTodayEntryStale_ || today.day != todayStart) {
        // Summarized once for both the recommendations and the bests.
        today = summarized(DayMinutes(todayStart, todayMinutes_));
        isTodayEntryStale_ = false;
    }
    return recentDays_;
}

void TrendsPageModel::todayMinutesChanged(
    std::shared_ptr<const std::vector<DerivedMinute>> minutes) {
    todayMinutes_ = std::move(minutes);
    isTodayEntryStale_ = true;
    if (!isVisible_) {
        needsRecompute_ = true;
        return;
    }
    const Calendar calendar = source_.calendar();
    if (historyTodayStart_ == calendar.startOfDay(services_.clock.now())) {
        updateBestsAndStreaks(recentDays(calendar), calendar);
        updateBuckets();
        return;
    }
    needsRecompute_ = true;
    refreshIfNeeded();
}

void TrendsPageModel::updateBestsAndStreaks(const std::vector<DayMinutes>& days,
                                            const Calendar& calendar) {
    const Date now = services_.clock.now();
    const std::optional<ActiveDayStreak> activeDay =
        StreakCalculator::currentActiveDayStreak(days, now, calendar);
    // Today is the last entry, summarized for this refresh.
    DaySummary scratch;
    const DaySummary& today = summaryOf(days.back(), scratch);
    const std::optional<LockedInStreak> current =
        StreakCalculator::currentStreak(days.back().minutes, today.lockedInStreaks);
    std::optional<LockedInStreak> longest;
    for (const LockedInStreak& streak : today.lockedInStreaks) {
        // The earliest of equally long ones.
        if (!longest || streak.minutes() > longest->minutes()) {
            longest = streak;
        }
    }
    streakTiles_.setIfChanged(
        {BestsAndStreaksTiles::activeDayStreakTile(activeDay, calendar),
         BestsAndStreaksTiles::currentLockedInStreakTile(current, calendar),
         BestsAndStreaksTiles::longestLockedInStreakTodayTile(longest, calendar)});
    personalBestTiles_.setIfChanged(BestsAndStreaksTiles::personalBestTiles(
        TrendsCalculator::personalBests(days, calendar), now, calendar));
}

void TrendsPageModel::updateBuckets() {
    assertMainThread(services_.mainQueue);
    const Calendar calendar = source_.calendar();
    const Date now = services_.clock.now();
    const Date todayStart = calendar.startOfDay(now);
    std::set<Date> missing;
    for (const TrendChart chart : allTrendCharts) {
        auto charts = charts_.value();
        const auto found = charts.find(chart);
        if (found == charts.end()) {
            continue;
        }
        TrendChartState& state = found->second;
        const DateInterval period =
            TrendPeriods::period(state.range, state.periodOffset, now, calendar);
        bool isLoading = false;
        std::vector<std::span<const DerivedMinute>> days;
        for (const Date day : TrendPeriods::dayStarts(period, calendar)) {
            // Days after today count as missing until read once (as empty days).
            const PastDayCache::Minutes dayMinutes =
                day == todayStart ? todayMinutes_ : pastDays_->find(day);
            if (!dayMinutes) {
                missing.insert(day);
                isLoading = true;
                continue;
            }
            days.emplace_back(dayMinutes.span());
        }
        state.period = period;
        state.periodLabel =
            TrendPeriods::label(state.range, state.periodOffset, period, now, calendar);
        state.isLoading = isLoading;
        state.content = TrendChartBuckets::content(chart, days, state.range, period, now, calendar);
        charts_.setIfChanged(std::move(charts));
    }
    const std::vector<Date> days(missing.begin(), missing.end());
    pastDays_->read(days, calendar, source_.reader(), shared_from_this(), services_,
                    [](TrendsPageModel& model) {
                        if (model.isVisible_) {
                            model.updateBuckets();
                        } else {
                            model.needsRecompute_ = true;
                        }
                    });
}

void TrendsPageModel::loadHistory(Date todayStart, const Calendar& calendar) {
    if (isLoadingHistory_.value()) {
        return;
    }
    isLoadingHistory_.set(true);
    std::vector<DateInterval> intervals;
    for (int n = historyDayCount; n >= 1; --n) {
        if (const std::optional<Date> day = calendar.adding(CalendarUnit::day, -n, todayStart)) {
            intervals.push_back(DayBoundaries::day(*day, calendar));
        }
    }
    readPastDays(std::move(intervals), services_.clock.now(), source_.reader(), shared_from_this(),
                 services_,
                 [todayStart, generation = historyGeneration_](TrendsPageModel& model,
                                                               PastDayCache::Days days) {
                     model.finishLoadingHistory(std::move(days), todayStart, generation);
                 });
}

void TrendsPageModel::finishLoadingHistory(PastDayCache::Days days, Date todayStart,
                                           std::uint64_t generation) {
    isLoadingHistory_.set(false);
    // Read before the past days were forgotten: it may hold what was purged.
    if (generation == historyGeneration_) {
        DayMinutes today = std::move(recentDays_.back());
        recentDays_.clear();
        recentDays_.reserve(days.size() + 1);
        for (DayMinutes& day : days) {
            pastDays_->put(day);
            recentDays_.push_back(std::move(day));
        }
        recentDays_.push_back(std::move(today));
        historyTodayStart_ = todayStart;
        needsRecompute_ = true;
    }
    if (isVisible_) {
        refreshIfNeeded();
    }
}

} // namespace larkvale
