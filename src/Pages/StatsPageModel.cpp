#include "Pages/StatsPageModel.h"

#include "Algorithm/DayMinutes.h"
#include "Algorithm/DaySummary.h"
#include "Algorithm/StatsCalculator.h"
#include "Algorithm/TrendsCalculator.h"
#include "Pages/TrendPeriods.h"

#include <algorithm>

namespace larkvale {

std::shared_ptr<StatsPageModel> StatsPageModel::create(DerivedDaySource source,
                                                       const Published<AppSettings>& settings,
                                                       PageServices services) {
    std::shared_ptr<StatsPageModel> model(new StatsPageModel(source, services));
    model->subscriptions_.follow(
        source.todayMinutes, Delivery::laterValues, model,
        [](StatsPageModel& target, const ListSnapshot<DerivedMinute>& today) {
            target.todayMinutesChanged(today.rows);
        });
    model->subscriptions_.follow(
        settings, [](const AppSettings& value) { return value.blocklist(); }, Delivery::changes,
        model, [](StatsPageModel& target, const Blocklist&) { target.forgetPastDays(); });
    return model;
}

StatsPageModel::StatsPageModel(DerivedDaySource source, PageServices services)
    : source_(std::move(source)), services_(services), pastDays_(source_.pastDays),
      todayMinutes_(source_.todayMinutes.snapshot()), subscriptions_(services.mainQueue) {}

Binding<TrendRange> StatsPageModel::rangeBinding() {
    return WeakModel<StatsPageModel>(shared_from_this())
        .binding(
            defaultRange, [](const StatsPageModel& model) { return model.range_.value(); },
            [](StatsPageModel& model, const TrendRange& range) { model.setRange(range); });
}

void StatsPageModel::setRange(TrendRange range) {
    if (range == range_.value()) {
        return;
    }
    range_.set(range);
    periodOffset_.set(0);
    update();
}

void StatsPageModel::goBack() {
    periodOffset_.set(periodOffset_.value() - 1);
    update();
}

void StatsPageModel::goForward() {
    if (periodOffset_.value() >= 0) {
        return;
    }
    periodOffset_.set(periodOffset_.value() + 1);
    update();
}

void StatsPageModel::pageDidAppear() {
    isVisible_ = true;
    if (needsUpdate_) {
        update();
    }
}

void StatsPageModel::pageDidDisappear() {
    isVisible_ = false;
}

void StatsPageModel::forgetPastDays() {
    pastDays_->clear();
    updateWhenVisible();
}

void StatsPageModel::todayMinutesChanged(
    std::shared_ptr<const std::vector<DerivedMinute>> minutes) {
    todayMinutes_ = std::move(minutes);
    updateWhenVisible();
}

void StatsPageModel::updateWhenVisible() {
    if (isVisible_) {
        update();
    } else {
        needsUpdate_ = true;
    }
}

void StatsPageModel::update() {
    assertMainThread(services_.mainQueue);
    needsUpdate_ = false;
    const Calendar calendar = source_.calendar();
    const Date now = services_.clock.now();
    const Date todayStart = calendar.startOfDay(now);
    const TrendRange range = range_.value();
    const int offset = periodOffset_.value();
    const DateInterval period = TrendPeriods::period(range, offset, now, calendar);
    periodLabel_.setIfChanged(TrendPeriods::label(range, offset, period, now, calendar));

    std::vector<Date> days = TrendPeriods::dayStarts(period, calendar);
    std::erase_if(days, [&](Date day) { return day > todayStart; });
    std::vector<Date> missing;
    std::vector<DayMinutes> entries;
    entries.reserve(days.size());
    for (const Date day : days) {
        if (day == todayStart) {
            entries.push_back(summarized(DayMinutes(day, todayMinutes_)));
        } else if (std::optional<DayMinutes> past = pastDays_->findDay(day)) {
            entries.push_back(std::move(*past));
        } else {
            missing.push_back(day);
        }
    }
    auto [stats, rhythm] = StatsCalculator::statsAndRhythm(entries, calendar);
    pastDays_->read(missing, calendar, source_.reader(), shared_from_this(), services_,
                    [](StatsPageModel& model) { model.updateWhenVisible(); });
    isLoading_.setIfChanged(!missing.empty());
    sections_.setIfChanged(StatsTiles::sections(stats, range, calendar));
    rhythm_.setIfChanged(std::move(rhythm));
}

} // namespace larkvale
