#pragma once

#include "Algorithm/DayMinutes.h"
#include "Core/DerivedMinute.h"
#include "Core/DerivedMinuteStore.h"
#include "Core/EventStore.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/PurposeOverrideStore.h"
#include "Core/SessionMinuteStore.h"
#include "Pages/Support/DayRows.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"
#include "Storage/SettingsController.h"

#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace larkvale {

struct DerivationInput;

/// Any calendar day's derived minutes: derived from the stored rows with the user's idle
/// threshold and purpose overrides, and for past days taken from the day file while it is
/// current, else derived and stored.
///
/// A day argument is a day as DayBoundaries::day gives it. Holds no state of its own, so the
/// main thread and background tasks use one instance at once; the stores and the settings
/// provider serialize their own operations. Everything runs on the calling thread.
class DayDerivation {
public:
    /// The longest stretch of rows read from the logs at once for missing days.
    static constexpr Seconds maximumReadSpan{7 * 24 * 3600 + 3600};

    /// Reads nothing. The stores must outlive the derivation.
    DayDerivation(EventStore& eventStore, SessionMinuteStore& minuteStore,
                  DerivedMinuteStore& derivedStore, PurposeOverrideStore& purposeOverrides,
                  SettingsController::SettingsProvider settingsProvider, Calendar calendar);

    /// The calendar of day boundaries as it is now: it follows the user's zone.
    Calendar calendar() const;
    /// From now on, days are those of `calendar`. Safe while other threads use the history.
    void setCalendar(Calendar calendar);
    EventStore& eventStore() const { return eventStore_; }
    SessionMinuteStore& minuteStore() const { return minuteStore_; }
    DerivedMinuteStore& derivedStore() const { return derivedStore_; }

    /// From the same clock time one day before `interval`'s start (its start when the
    /// calendar has no such day) to its end: the events that rebuild the sessions and
    /// absences a day inherits from the evening before.
    DateInterval eventWindow(const DateInterval& interval) const;

    /// The day's minutes from `rows`, with the current settings and the shipped purpose
    /// table overlaid with the overrides (read afresh each time). Writes nothing.
    std::vector<DerivedMinute> derive(const DateInterval& day, DayRows rows, Date now) const;
    /// The same with the sessions the caller has already rebuilt from `rows` at `now`.
    std::vector<DerivedMinute> derive(const DateInterval& day, DayRows rows,
                                      std::vector<FocusSession> sessions,
                                      std::vector<MediaSession> mediaSessions, Date now) const;
    /// Gives `input` the current settings and the shipped purpose table overlaid with the
    /// overrides (read afresh), as derive() does; its day and rows stay as they are.
    void applySettings(DerivationInput& input) const;

    /// The stored minutes of the day while they are current: not empty, every one of the
    /// current algorithm version and inside the day. An empty day never counts, so it is
    /// derived again, nor does a day stored while the calendar had another zone.
    std::optional<std::vector<DerivedMinute>> currentStoredMinutes(const DateInterval& day) const;

    /// The stored minutes when current, else the day derived from the logs, and stored when
    /// it had rows: a day without any (before the first event, the computer off) derives to
    /// absent minutes again at no cost, and needs no file.
    std::vector<DerivedMinute> minutes(const DateInterval& day, Date now) const;

    /// One entry per day, in the order given, under the day's start and with its summary (a
    /// day given twice is answered twice, derived once). Current days cost one day-file read
    /// each; the days read share memory a month at a time, which stays while any of its days
    /// is held. Missing days are derived earliest first; those within `maximumReadSpan` of
    /// each other share one read of each log over the smallest window covering them, so the
    /// rows held at once stay within that span.
    std::vector<DayMinutes> minutesForDays(std::span<const DateInterval> days, Date now) const;

private:
    // minutesForDays, the summaries left out when not `withSummaries`.
    std::vector<DayMinutes> readDays(std::span<const DateInterval> days, Date now,
                                     bool withSummaries) const;

    EventStore& eventStore_;
    SessionMinuteStore& minuteStore_;
    DerivedMinuteStore& derivedStore_;
    PurposeOverrideStore& purposeOverrides_;
    const SettingsController::SettingsProvider settingsProvider_;
    mutable std::mutex calendarLock_;
    Calendar calendar_;
};

} // namespace larkvale
