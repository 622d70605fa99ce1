#pragma once

#include "Algorithm/DerivationInput.h"
#include "Algorithm/MinuteInput.h"
#include "Core/ContextMetric.h"
#include "Core/DerivedMinute.h"
#include "Core/Event.h"
#include "Core/EventKind.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

/// Turns one day of raw rows into one derived minute per complete minute. Pure: the same
/// input and the same `now` give the same minutes, whatever order the rows, sessions and
/// events come in (events of one instant keep their recorded order).
namespace larkvale::DerivationPipeline {

/// The event kind that opens a stretch of absence, to the kind that closes it: lock,
/// screensaver, display sleep, sleep, and logging stopped.
const std::map<EventKind, EventKind>& absenceEndByStart();

/// One minute per complete minute of the day up to the earlier of its end and `now`, in
/// time order, each with mode, intensity, purpose, signals and meters.
std::vector<DerivedMinute> derive(const DerivationInput& input, Date now);

/// Per complete minute: its sample (summed from its rows), whether the user was absent or
/// idle, and the purpose weights of its web host and application.
std::vector<MinuteInput> minuteInputs(const DerivationInput& input, Date now);

/// Per complete minute, whether the user was away: a stretch of absence covers its midpoint.
std::vector<bool> absentMinutes(const DerivationInput& input, Date now);

/// Whether an event of `kind` opens or closes a stretch of absence.
bool takesPartInAbsence(EventKind kind);

/// The minute starts of `rows`, each once, in time order.
std::vector<Date> distinctRowMinutes(const RowBlocks<SessionMinute>& rows);

/// absentMinutes from what it reads of the input, for a caller that keeps it as rows arrive:
/// the distinct minute starts of the rows in time order, and the events that take part in
/// absence in recorded order.
std::vector<bool> absentMinutes(const DateInterval& day, Date now, std::span<const Date> rowMinutes,
                                std::span<const Event> absenceEvents);

/// The minute inputs from minute `from` on, as minuteInputs gives them there, with `absent`
/// from absentMinutes and the idle run counted up to minute `from` (0 before the first).
/// Each minute's idle run is appended to `quietRuns`.
std::vector<MinuteInput> minuteInputs(const DerivationInput& input, Date now,
                                      const std::vector<bool>& absent, std::size_t from,
                                      std::int64_t quietRunBefore,
                                      std::vector<std::int64_t>& quietRuns);

/// The stretches of absence from `events` (sorted by date; equal dates in recorded order),
/// each pair of kinds tracked on its own and clipped to the day's start and `end`. A repeated
/// opening event keeps the earlier start; an opening event never closed runs to `end`. A
/// closing event without an opening one starts at `unmatchedEndStart(its date)`. A
/// "started" also closes every open stretch at its date: logging only starts while the user
/// is at the computer, so a lock whose unlock was never recorded ends there.
std::vector<DateInterval> pairedIntervals(std::span<const Event> events,
                                          const std::map<EventKind, EventKind>& endByStart,
                                          const DateInterval& day, Date end,
                                          const std::function<Date(Date)>& unmatchedEndStart);

/// Mode, purpose and signals minute by minute (each minute sees the ones before it), then
/// the meters of the whole day.
std::vector<DerivedMinute> derive(std::span<const MinuteInput> minuteInputs,
                                  const std::set<ContextMetric>& disabledMetrics);

/// Mode, purpose and signals of the inputs from `result.size()` on, appended to `result`:
/// `result` and `outlierScores` hold what this gave for the inputs before (meters may be set
/// on them; nothing here reads meters).
void deriveOnwards(std::span<const MinuteInput> minuteInputs,
                   const std::set<ContextMetric>& disabledMetrics,
                   std::vector<DerivedMinute>& result,
                   std::vector<std::optional<double>>& outlierScores);

/// The meters of `minutes` from `from` on, with the samples of `minuteInputs`
/// (MeterCalculator::applyMeters).
void applyMeters(std::span<DerivedMinute> minutes, std::span<const MinuteInput> minuteInputs,
                 std::size_t from);

} // namespace larkvale::DerivationPipeline
