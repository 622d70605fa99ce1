#pragma once

#include "Algorithm/DerivationInput.h"
#include "Algorithm/MinuteInput.h"
#include "Core/ContextMetric.h"
#include "Core/DerivedMinute.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace larkvale {

/// Derives one day again and again as its rows grow (today, after every minute) and gives
/// exactly what DerivationPipeline::derive gives for the same input and `now`. It keeps the
/// last input and derivation: minutes before the first one that a changed row, session,
/// microphone or absence can reach keep their prepared input; classifying and scoring resume
/// at the first minute whose input differs, and only the meters that can read a changed
/// minute are set again. A change of day, purpose table or settings derives the whole day.
/// Not for use by two threads at once.
class IncrementalDerivation {
public:
    /// What the caller knows is as the last call was given it: the first `rows` minute rows,
    /// `sessions` focus sessions, `mediaSessions` media sessions and `events` events. The
    /// sessions after them are compared with the last call's; the rows after them count as
    /// changed, uncompared: the rows are the bulk of a day, and only their minutes are kept,
    /// not a copy of them. Only the events after `events` are read for absence.
    struct Unchanged {
        std::size_t rows = 0;
        std::size_t sessions = 0;
        std::size_t mediaSessions = 0;
        std::size_t events = 0;
    };

    /// The day's minutes, kept until the next call.
    const std::vector<DerivedMinute>& derive(const DerivationInput& input, Date now,
                                             Unchanged unchanged);
    const std::vector<DerivedMinute>& derive(const DerivationInput& input, Date now);

    /// The first minute the last call classified again: the number of minutes when none.
    std::size_t lastChangedAt() const { return lastChangedAt_; }
    /// Every minute before this one is as the call before gave it.
    std::size_t lastSameBefore() const { return lastSameBefore_; }

private:
    // The minute of the kept day holding `date`; 0 before the day.
    std::size_t minuteOf(Date date) const;
    // Absence from the rows and events given, reading only those that came since the last
    // call when it can.
    std::vector<bool> absentMinutes(const DerivationInput& input, Date now,
                                    const Unchanged& unchanged);
    // The first minute whose input may differ from the last derivation's.
    std::size_t firstChangedMinute(const DerivationInput& input, Date now,
                                   const std::vector<bool>& absent,
                                   const Unchanged& unchanged) const;

    std::optional<DateInterval> day_;
    PurposeTable purposeTable_;
    std::int64_t idleMinutes_ = 0;
    std::set<ContextMetric> disabledMetrics_;
    // The minute of each row the last call was given.
    std::vector<Date> rowMinutes_;
    std::vector<FocusSession> sessions_;
    std::vector<MediaSession> mediaSessions_;
    std::vector<bool> absent_;
    // What absence reads, kept as rows and events arrive: the distinct minute starts of the
    // rows (in time order) and the events that take part in absence, of the first
    // `eventsRead_` events.
    std::vector<Date> distinctRowMinutes_;
    std::vector<Event> absenceEvents_;
    std::size_t eventsRead_ = 0;
    bool absenceKept_ = false;
    Date now_{};
    std::vector<MinuteInput> inputs_;
    // The idle run after each minute.
    std::vector<std::int64_t> quietRuns_;
    std::vector<DerivedMinute> minutes_;
    std::vector<std::optional<double>> outlierScores_;
    std::size_t lastChangedAt_ = 0;
    std::size_t lastSameBefore_ = 0;
};

} // namespace larkvale
