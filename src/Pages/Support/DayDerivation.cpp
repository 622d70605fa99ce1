#include "Pages/Support/DayDerivation.h"

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DerivationInput.h"
#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/ShippedPurposeTable.h"
#include "Core/SessionLedger.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <utility>

namespace larkvale {

namespace {

Date dateOf(const Event& event) {
    return event.date;
}

Date dateOf(const SessionMinute& minute) {
    return minute.minuteStart;
}

// Rows read once for many days, handed out a day at a time: each day gets exactly the rows a
// read of its own interval would give, in the order read.
template <class Row> class RowsByDate {
public:
    explicit RowsByDate(std::vector<Row> rows) : rows_(std::move(rows)), byDate_(rows_.size()) {
        std::iota(byDate_.begin(), byDate_.end(), std::size_t{0});
        std::stable_sort(byDate_.begin(), byDate_.end(), [this](std::size_t a, std::size_t b) {
            return dateOf(rows_[a]) < dateOf(rows_[b]);
        });
    }

    std::vector<Row> in(const DateInterval& interval) const {
        const auto dateAt = [this](std::size_t at) { return dateOf(rows_[at]); };
        const auto from = std::ranges::lower_bound(byDate_, interval.start, {}, dateAt);
        const auto to = std::ranges::lower_bound(byDate_, interval.end, {}, dateAt);
        std::vector<std::size_t> positions(from, std::max(from, to));
        std::ranges::sort(positions);
        std::vector<Row> rows;
        rows.reserve(positions.size());
        for (const std::size_t at : positions) {
            rows.push_back(rows_[at]);
        }
        return rows;
    }

private:
    std::vector<Row> rows_;
    // Positions in `rows_`, earliest date first (equal dates in the order read).
    std::vector<std::size_t> byDate_;
};

} // namespace

DayDerivation::DayDerivation(EventStore& eventStore, SessionMinuteStore& minuteStore,
                             DerivedMinuteStore& derivedStore,
                             PurposeOverrideStore& purposeOverrides,
                             SettingsController::SettingsProvider settingsProvider,
                             Calendar calendar)
    : eventStore_(eventStore), minuteStore_(minuteStore), derivedStore_(derivedStore),
      purposeOverrides_(purposeOverrides), settingsProvider_(std::move(settingsProvider)),
      calendar_(std::move(calendar)) {}

Calendar DayDerivation::calendar() const {
    const std::lock_guard lock(calendarLock_);
    return calendar_;
}

void DayDerivation::setCalendar(Calendar calendar) {
    const std::lock_guard lock(calendarLock_);
    calendar_ = std::move(calendar);
}

DateInterval DayDerivation::eventWindow(const DateInterval& interval) const {
    return {calendar().adding(CalendarUnit::day, -1, interval.start).value_or(interval.start),
            interval.end};
}

std::vector<DerivedMinute> DayDerivation::derive(const DateInterval& day, DayRows rows,
                                                 Date now) const {
    auto sessions = SessionLedger::focusSessions(rows.events, rows.minutes, now);
    auto mediaSessions = SessionLedger::mediaSessions(rows.events, now);
    return derive(day, std::move(rows), std::move(sessions), std::move(mediaSessions), now);
}

std::vector<DerivedMinute> DayDerivation::derive(const DateInterval& day, DayRows rows,
                                                 std::vector<FocusSession> sessions,
                                                 std::vector<MediaSession> mediaSessions,
                                                 Date now) const {
    const AppSettings settings = settingsProvider_();
    const DerivationInput input{day,
                                std::move(sessions),
                                std::move(rows.minutes),
                                std::move(mediaSessions),
                                std::move(rows.events),
                                shippedPurposeTable().overlaid(purposeOverrides_.load()),
                                settings.validIdleMinutes(),
                                settings.disabledContextMetrics};
    return DerivationPipeline::derive(input, now);
}

std::optional<std::vector<DerivedMinute>>
DayDerivation::currentStoredMinutes(const DateInterval& day) const {
    auto stored = derivedStore_.minutes(day.start);
    const bool current = !stored.empty() && std::ranges::all_of(stored, [&](const auto& minute) {
        return minute.algorithmVersion == AlgorithmVersion::current &&
               day.contains(minute.minuteStart);
    });
    if (!current) {
        return std::nullopt;
    }
    return stored;
}

std::vector<DerivedMinute> DayDerivation::minutes(const DateInterval& day, Date now) const {
    return std::move(minutesForDays(std::span(&day, 1), now).front());
}

std::vector<std::vector<DerivedMinute>>
DayDerivation::minutesForDays(std::span<const DateInterval> days, Date now) const {
    std::vector<std::optional<std::vector<DerivedMinute>>> found;
    found.reserve(days.size());
    std::optional<DateInterval> window;
    for (const auto& day : days) {
        found.push_back(currentStoredMinutes(day));
        if (!found.back()) {
            window = window ? DateInterval{std::min(window->start, day.start),
                                           std::max(window->end, day.end)}
                            : day;
        }
    }

    if (window) {
        const RowsByDate events(eventStore_.events(eventWindow(*window)));
        const RowsByDate minutes(minuteStore_.minutes(*window));
        // Keyed by the day's start, so a day asked for twice is derived once.
        std::map<Date, const std::vector<DerivedMinute>*> derived;
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (found[i]) {
                continue;
            }
            const DateInterval& day = days[i];
            if (const auto earlier = derived.find(day.start); earlier != derived.end()) {
                found[i] = *earlier->second;
                continue;
            }
            auto result = derive(day, DayRows{events.in(eventWindow(day)), minutes.in(day)}, now);
            derivedStore_.save(result, day.start);
            found[i] = std::move(result);
            derived.emplace(day.start, &*found[i]);
        }
    }

    std::vector<std::vector<DerivedMinute>> result;
    result.reserve(found.size());
    for (auto& day : found) {
        result.push_back(std::move(*day));
    }
    return result;
}

} // namespace larkvale
