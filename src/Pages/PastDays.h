#pragma once

#include "Core/AppSettings.h"
#include "Core/DerivedMinute.h"
#include "Pages/Support/DayDerivation.h"
#include "Pages/WeakModel.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"
#include "Platform/MainQueue.h"
#include "Platform/PublishedList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace larkvale {

class DerivationCoordinator;

/// Reads the derived minutes of past days: one list per day, in the order given, holding the
/// complete minutes before `now`. Runs in the background. The pages read day files only
/// through this, so a faster reader replaces it in one place.
using PastDaysReader =
    std::function<std::vector<std::vector<DerivedMinute>>(std::span<const DateInterval>, Date)>;

/// What the trends and stats pages follow of the derivation: today's minutes as they are
/// derived, and past days through the day derivation, whose calendar cuts every day the
/// pages ask for, so that the days they cache and the days they look up are the same.
struct DerivedDaySource {
    const PublishedList<DerivedMinute>& todayMinutes;
    std::shared_ptr<const DayDerivation> history;
    /// The day derivation's own reading when empty.
    PastDaysReader read{};

    static DerivedDaySource of(const DerivationCoordinator& coordinator);

    Calendar calendar() const { return history->calendar(); }
    /// `read`, or the day derivation's reading of stored and missing days.
    PastDaysReader reader() const;
};

/// Where a page model's work runs and its clock.
struct PageServices {
    MainQueue& mainQueue;
    BackgroundTasks& backgroundTasks;
    const Clock& clock;
};

/// Past days a page has read, kept for the life of the page, and the days being read now.
/// Main thread only.
class PastDayCache {
public:
    /// Days read, each as the start of its day with its minutes.
    using Days = std::vector<std::pair<Date, std::vector<DerivedMinute>>>;

    /// The minutes of a day read before; null when it was not.
    const std::vector<DerivedMinute>* find(Date dayStart) const;
    bool contains(Date dayStart) const { return find(dayStart) != nullptr; }

    /// Keeps the day's minutes, replacing what was kept for it.
    void put(Date dayStart, std::vector<DerivedMinute> minutes);

    /// Lends out the minutes of a day read before, to be given back with put() before the
    /// cache is used again: a month of minutes is too much to copy on the main thread.
    std::optional<std::vector<DerivedMinute>> take(Date dayStart);

    /// Reads in the background the days of `days` (starts of day in `calendar`) that are
    /// neither kept nor being read, keeps them, then calls `finish(model)` on the main thread
    /// while the model lives. A read begun before the last clear() keeps nothing and
    /// finishes nothing: it may hold what the clear was for.
    template <class Model, class Finish>
    void read(std::span<const Date> days, const Calendar& calendar, const PastDaysReader& reader,
              const std::shared_ptr<Model>& model, PageServices services, Finish finish);

    /// Forgets every day kept and every read under way.
    void clear();

private:
    std::vector<DateInterval> claim(std::span<const Date> days, const Calendar& calendar);
    // Keeps a finished read's days; false when the cache was cleared since it began.
    bool keep(std::uint64_t generation, Days days);

    std::map<Date, std::vector<DerivedMinute>> loaded_;
    std::set<Date> pending_;
    std::uint64_t generation_ = 0;
};

/// Pairs the intervals read with their lists, as far as both go.
PastDayCache::Days pairedDays(std::span<const DateInterval> intervals,
                              std::vector<std::vector<DerivedMinute>> lists);

/// Reads `intervals` in the background at `now`, then calls `finish(model, days)` on the main
/// thread while the model lives.
template <class Model, class Finish>
void readPastDays(std::vector<DateInterval> intervals, Date now, const PastDaysReader& reader,
                  const std::shared_ptr<Model>& model, PageServices services, Finish finish) {
    WeakModel<Model>(model).load(
        services.backgroundTasks, services.mainQueue,
        [reader, intervals = std::move(intervals), now] {
            return pairedDays(intervals, reader(intervals, now));
        },
        std::move(finish));
}

template <class Model, class Finish>
void PastDayCache::read(std::span<const Date> days, const Calendar& calendar,
                        const PastDaysReader& reader, const std::shared_ptr<Model>& model,
                        PageServices services, Finish finish) {
    std::vector<DateInterval> intervals = claim(days, calendar);
    if (intervals.empty()) {
        return;
    }
    readPastDays(std::move(intervals), services.clock.now(), reader, model, services,
                 [this, generation = generation_, finish = std::move(finish)](Model& target,
                                                                              Days read) mutable {
                     // This cache is a member of the model, alive as long as it is.
                     if (keep(generation, std::move(read))) {
                         finish(target);
                     }
                 });
}

} // namespace larkvale
