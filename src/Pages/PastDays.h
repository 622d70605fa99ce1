#pragma once

#include "Algorithm/DayMinutes.h"
#include "Algorithm/DaySummary.h"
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

/// Reads the derived minutes of past days: one entry per day, in the order given, under the
/// day's start and holding the complete minutes before `now`. Runs in the background. The
/// pages read day files only through this, so a faster reader replaces it in one place.
using PastDaysReader = std::function<std::vector<DayMinutes>(std::span<const DateInterval>, Date)>;

/// Where a page model's work runs and its clock.
struct PageServices {
    MainQueue& mainQueue;
    BackgroundTasks& backgroundTasks;
    const Clock& clock;
};

/// Past days the pages have read, kept for their life, and the days being read now. Pages
/// that share one cache hold each day once, however many of them show it. Main thread only.
class PastDayCache : public std::enable_shared_from_this<PastDayCache> {
public:
    using Minutes = SharedMinutes;
    /// Days read, each under the start of its day, with its minutes and their summary.
    using Days = std::vector<DayMinutes>;

    static std::shared_ptr<PastDayCache> make();

    PastDayCache(const PastDayCache&) = delete;
    PastDayCache& operator=(const PastDayCache&) = delete;

    /// The minutes of a day read before; none when it was not.
    Minutes find(Date dayStart) const;
    /// The day read before with its summary, so the analytics of every page that shows it
    /// read one summary; none when it was not read.
    std::optional<DayMinutes> findDay(Date dayStart) const;
    bool contains(Date dayStart) const { return loaded_.contains(dayStart); }

    /// Keeps the day (under `day.day`, its start), replacing what was kept for it.
    void put(DayMinutes day);

    /// Reads in the background the days of `days` (starts of day in `calendar`) that are
    /// neither kept nor being read, and keeps them. While any of `days` is missing,
    /// `finish(model)` is called on the main thread after the next read ends (this one or
    /// another page's), while the model lives; the model then asks again for what it still
    /// misses; a page's later ask replaces the `finish` of its earlier one. A read begun
    /// before the last clear() keeps nothing: it may hold what the clear was for.
    template <class Model, class Finish>
    void read(std::span<const Date> days, const Calendar& calendar, const PastDaysReader& reader,
              const std::shared_ptr<Model>& model, PageServices services, Finish finish);

    /// Forgets every day kept and every read under way.
    void clear();

private:
    PastDayCache() = default;

    // The intervals of the days to read now; marks them as being read.
    std::vector<DateInterval> claim(std::span<const Date> days, const Calendar& calendar);
    bool isMissing(std::span<const Date> days, const Calendar& calendar) const;
    void startReading(std::vector<DateInterval> intervals, Date now, const PastDaysReader& reader,
                      PageServices services);
    // Keeps a finished read's days unless the cache was cleared since it began, then wakes
    // every page waiting.
    void finishReading(std::uint64_t generation, Days days);

    std::map<Date, DayMinutes> loaded_;
    std::set<Date> pending_;
    // The pages missing days, one callback each.
    std::map<const void*, std::function<void()>> waiting_;
    std::uint64_t generation_ = 0;
};

/// What the trends and stats pages follow of the derivation: today's minutes as they are
/// derived, and past days through the day derivation, whose calendar cuts every day the
/// pages ask for, so that the days they cache and the days they look up are the same.
struct DerivedDaySource {
    const PublishedList<DerivedMinute>& todayMinutes;
    std::shared_ptr<const DayDerivation> history;
    /// The day derivation's own reading when empty.
    PastDaysReader read{};
    /// The past days read: pages made from copies of one source hold each day once.
    std::shared_ptr<PastDayCache> pastDays = PastDayCache::make();

    static DerivedDaySource of(const DerivationCoordinator& coordinator);

    Calendar calendar() const { return history->calendar(); }
    /// `read`, or the day derivation's reading of stored and missing days.
    PastDaysReader reader() const;
};

/// Reads `intervals` in the background at `now`, then calls `finish(model, days)` on the main
/// thread while the model lives.
template <class Model, class Finish>
void readPastDays(std::vector<DateInterval> intervals, Date now, const PastDaysReader& reader,
                  const std::shared_ptr<Model>& model, PageServices services, Finish finish) {
    WeakModel<Model>(model).load(
        services.backgroundTasks, services.mainQueue,
        [reader, intervals = std::move(intervals), now] {
            // Each with its summary, worked out here if the reader gave none.
            return summarized(reader(intervals, now));
        },
        std::move(finish));
}

template <class Model, class Finish>
void PastDayCache::read(std::span<const Date> days, const Calendar& calendar,
                        const PastDaysReader& reader, const std::shared_ptr<Model>& model,
                        PageServices services, Finish finish) {
    if (!isMissing(days, calendar)) {
        return;
    }
    waiting_.insert_or_assign(model.get(), WeakModel<Model>(model).callback(std::move(finish)));
    std::vector<DateInterval> intervals = claim(days, calendar);
    if (!intervals.empty()) {
        startReading(std::move(intervals), services.clock.now(), reader, services);
    }
}

} // namespace larkvale
