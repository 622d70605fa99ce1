#include "Algorithm/DerivationPipeline.h"

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/MeterCalculator.h"
#include "Algorithm/MinuteSampleBuilder.h"
#include "Algorithm/ModeClassifier.h"
#include "Algorithm/PurposeResolver.h"
#include "Algorithm/SignalCalculator.h"
#include "Algorithm/Weights.h"
#include "Core/Saturating.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace larkvale::DerivationPipeline {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

constexpr EventKind loggingStarted = EventKind::started;

// The derived minutes of one day: where each starts, which one an instant falls in, and
// which ones an interval covers the midpoints of.
class DayMinuteGrid {
public:
    DayMinuteGrid(const DateInterval& day, std::int64_t count) : start_(day.start), count_(count) {}

    std::int64_t count() const { return count_; }
    Date minuteStart(std::int64_t index) const { return start_ + minutes(index); }

    /// The minute containing `date`, none outside the derived minutes.
    std::optional<std::int64_t> index(Date date) const {
        // Compared before subtracting: a date at the clock's far ends is further from the
        // day than its ticks can count.
        if (date < start_ || date >= minuteStart(count_)) {
            return std::nullopt;
        }
        return std::chrono::floor<minutes>(date - start_).count();
    }

    /// The minutes whose midpoints lie in `interval`, as [first, last).
    std::pair<std::int64_t, std::int64_t> midpointsIn(const DateInterval& interval) const {
        const Date firstMidpoint = start_ + seconds(30);
        const auto first = std::chrono::ceil<minutes>(interval.start - firstMidpoint).count();
        const auto last = std::chrono::ceil<minutes>(interval.end - firstMidpoint).count();
        return {std::clamp<std::int64_t>(first, 0, count_),
                std::clamp<std::int64_t>(last, 0, count_)};
    }

private:
    Date start_;
    std::int64_t count_;
};

std::size_t at(std::int64_t index) {
    return static_cast<std::size_t>(index);
}

using SessionsByIdentifier = std::unordered_map<Uuid, const FocusSession*>;
using MinuteSampleBuilder::SessionRow;

// The rows of each minute from `from` on with their sessions, contiguous and in input order;
// rows of blocked sessions are dropped.
struct RowBuckets {
    std::vector<SessionRow> rows;
    /// Minute i's rows are rows[offsets[i]] up to rows[offsets[i + 1]].
    std::vector<std::size_t> offsets;

    std::span<const SessionRow> of(std::int64_t index) const {
        return std::span(rows).subspan(offsets[at(index)],
                                       offsets[at(index) + 1] - offsets[at(index)]);
    }
};

RowBuckets bucketRows(const RowBlocks<SessionMinute>& rows,
                      const SessionsByIdentifier& sessionsByIdentifier, const DayMinuteGrid& grid,
                      std::int64_t from) {
    struct Placed {
        std::int64_t index;
        SessionRow row;
    };
    std::vector<Placed> placed;
    std::vector<std::size_t> counts(at(grid.count()) + 1, 0);
    for (const auto& row : rows) {
        const auto index = grid.index(row.minuteStart);
        if (!index || *index < from) {
            continue;
        }
        const auto found = sessionsByIdentifier.find(row.sessionIdentifier);
        const FocusSession* session = found != sessionsByIdentifier.end() ? found->second : nullptr;
        if (session && session->isBlocked) {
            continue;
        }
        placed.push_back({*index, {&row, session}});
        ++counts[at(*index) + 1];
    }
    RowBuckets buckets;
    buckets.offsets.resize(counts.size());
    for (std::size_t i = 1; i < counts.size(); ++i) {
        buckets.offsets[i] = buckets.offsets[i - 1] + counts[i];
    }
    // A counting sort: each row goes to its minute's slot, in input order.
    buckets.rows.resize(placed.size());
    std::vector<std::size_t> next(buckets.offsets.begin(), buckets.offsets.end() - 1);
    for (const auto& entry : placed) {
        buckets.rows[next[at(entry.index)]++] = entry.row;
    }
    return buckets;
}

struct FocusSwitches {
    std::vector<std::int64_t> counts;
    /// Distinct whole seconds (since the day's start) in which a session started.
    std::vector<std::int64_t> seconds;
};

// Every session that starts in a derived minute is a switch, blocked ones included.
FocusSwitches focusSwitches(const RowBlocks<FocusSession>& sessions, const DateInterval& day,
                            const DayMinuteGrid& grid) {
    FocusSwitches switches{std::vector<std::int64_t>(at(grid.count()), 0),
                           std::vector<std::int64_t>(at(grid.count()), 0)};
    std::vector<std::pair<std::int64_t, std::int64_t>> marks;
    for (const auto& session : sessions) {
        const auto index = grid.index(session.start);
        if (!index) {
            continue;
        }
        ++switches.counts[at(*index)];
        marks.emplace_back(*index, std::chrono::floor<seconds>(session.start - day.start).count());
    }
    std::ranges::sort(marks);
    // Not std::ranges::unique: clang cannot build its result from this standard library.
    const auto distinctEnd = std::unique(marks.begin(), marks.end());
    for (auto mark = marks.begin(); mark != distinctEnd; ++mark) {
        ++switches.seconds[at(mark->first)];
    }
    return switches;
}

// The events before `end` that can open or close an absence, by date; events of one instant
// keep their recorded order, so "stopped" then "started" in one second ends logging's pause
// rather than starting one.
std::vector<Event> absenceEventsBefore(std::span<const Event> events, Date end) {
    std::vector<Event> kept;
    for (const auto& event : events) {
        if (event.date < end) {
            kept.push_back(event);
        }
    }
    std::ranges::stable_sort(kept, {}, &Event::date);
    return kept;
}

// Per minute, whether an absence interval contains its midpoint; a difference array keeps
// this linear however many intervals there are.
std::vector<bool> absentByMidpoint(std::span<const DateInterval> intervals,
                                   const DayMinuteGrid& grid) {
    std::vector<std::int64_t> changes(at(grid.count()) + 1, 0);
    for (const auto& interval : intervals) {
        const auto [first, last] = grid.midpointsIn(interval);
        if (first < last) {
            ++changes[at(first)];
            --changes[at(last)];
        }
    }
    std::vector<bool> absent(at(grid.count()), false);
    std::int64_t open = 0;
    for (std::int64_t i = 0; i < grid.count(); ++i) {
        open += changes[at(i)];
        absent[at(i)] = open > 0;
    }
    return absent;
}

// The microphone sessions that reach the current minute, swept forward minute by minute; only
// those can give a minute microphone seconds.
class MicrophoneSweep {
public:
    MicrophoneSweep(const RowBlocks<MediaSession>& sessions, Date now) : now_(now) {
        for (const auto& session : sessions) {
            if (session.stream == MediaStream::audioInput) {
                pending_.push_back(&session);
            }
        }
        std::ranges::stable_sort(pending_, {}, &MediaSession::start);
    }

    std::span<const MediaSession> reaching(const DateInterval& minute) {
        while (next_ < pending_.size() && pending_[next_]->start < minute.end) {
            reaching_.push_back(*pending_[next_++]);
        }
        std::erase_if(reaching_, [&](const MediaSession& session) {
            return session.endAssumingNow(now_) <= minute.start;
        });
        return reaching_;
    }

private:
    Date now_;
    std::vector<const MediaSession*> pending_;
    std::size_t next_ = 0;
    std::vector<MediaSession> reaching_;
};

PurposeWeights weightsOf(const PurposeTable& table, const std::optional<std::string>& host,
                         const std::optional<std::string>& app) {
    const auto hostEntry = table.hostEntry(host);
    const auto appEntry = table.appEntry(app);
    if (hostEntry && appEntry) {
        return PurposeResolver::combined(PurposeWeights(*hostEntry), PurposeWeights(*appEntry));
    }
    if (hostEntry) {
        return PurposeWeights(*hostEntry);
    }
    if (appEntry) {
        return PurposeWeights(*appEntry);
    }
    return PurposeResolver::unknownWeights();
}

// Table look-ups normalize their keys through ICU; a day has few distinct hosts and
// applications, so each pair is resolved once.
class PurposeWeightsCache {
public:
    explicit PurposeWeightsCache(const PurposeTable& table) : table_(table) {}

    const PurposeWeights& weights(const std::optional<std::string>& host,
                                  const std::optional<std::string>& app) {
        Key key{host, app};
        auto found = cache_.find(key);
        if (found == cache_.end()) {
            found = cache_.emplace(std::move(key), weightsOf(table_, host, app)).first;
        }
        return found->second;
    }

private:
    using Key = std::pair<std::optional<std::string>, std::optional<std::string>>;

    const PurposeTable& table_;
    std::map<Key, PurposeWeights> cache_;
};

// The day's complete minutes before `now`; none when there is not one.
std::optional<DayMinuteGrid> gridOf(const DateInterval& day, Date now) {
    const Date end = std::min(day.end, now);
    if (end - day.start < minutes(1)) {
        return std::nullopt;
    }
    return DayMinuteGrid(day, (end - day.start) / minutes(1));
}

} // namespace

bool takesPartInAbsence(EventKind kind) {
    const auto& pairs = absenceEndByStart();
    return pairs.contains(kind) ||
           std::ranges::any_of(pairs, [&](const auto& pair) { return pair.second == kind; });
}

const std::map<EventKind, EventKind>& absenceEndByStart() {
    static const std::map<EventKind, EventKind> pairs = {
        {EventKind::screenLocked, EventKind::screenUnlocked},
        {EventKind::screensaverStarted, EventKind::screensaverStopped},
        {EventKind::displaySlept, EventKind::displayWoke},
        {EventKind::slept, EventKind::woke},
        {EventKind::stopped, EventKind::started},
    };
    return pairs;
}

std::vector<DerivedMinute> derive(const DerivationInput& input, Date now) {
    return derive(minuteInputs(input, now), input.disabledMetrics);
}

std::vector<MinuteInput> minuteInputs(const DerivationInput& input, Date now) {
    std::vector<std::int64_t> quietRuns;
    return minuteInputs(input, now, absentMinutes(input, now), 0, 0, quietRuns);
}

std::vector<Date> distinctRowMinutes(const RowBlocks<SessionMinute>& rows) {
    std::vector<Date> minutes;
    minutes.reserve(rows.size());
    for (const auto& row : rows) {
        minutes.push_back(row.minuteStart);
    }
    std::ranges::sort(minutes);
    minutes.erase(std::unique(minutes.begin(), minutes.end()), minutes.end());
    return minutes;
}

std::vector<bool> absentMinutes(const DerivationInput& input, Date now) {
    const auto rowMinutes = distinctRowMinutes(input.minutes);
    std::vector<Event> events;
    for (const auto& event : input.events) {
        if (takesPartInAbsence(event.kind)) {
            events.push_back(event);
        }
    }
    return absentMinutes(input.day, now, rowMinutes, events);
}

std::vector<bool> absentMinutes(const DateInterval& day, Date now, std::span<const Date> rowMinutes,
                                std::span<const Event> absenceEvents) {
    const auto grid = gridOf(day, now);
    if (!grid) {
        return {};
    }
    // Every minute with rows counts, also one whose rows all belong to blocked sessions.
    std::vector<std::int64_t> minutesWithRows;
    for (const Date minuteStart : rowMinutes) {
        const auto index = grid->index(minuteStart);
        if (index && (minutesWithRows.empty() || minutesWithRows.back() != *index)) {
            minutesWithRows.push_back(*index);
        }
    }
    // A closing event without its opening one: absence from the end of the last minute with
    // rows that started before it, so it never turns a minute with rows absent.
    const auto unmatchedEndStart = [&](Date date) {
        const auto earlier = std::ranges::partition_point(
            minutesWithRows, [&](std::int64_t i) { return grid->minuteStart(i) < date; });
        if (earlier == minutesWithRows.begin()) {
            return day.start;
        }
        return grid->minuteStart(*std::prev(earlier) + 1);
    };
    const Date eventsEnd = std::min(day.end, now);
    const auto intervals = pairedIntervals(absenceEventsBefore(absenceEvents, eventsEnd),
                                           absenceEndByStart(), day, eventsEnd, unmatchedEndStart);
    return absentByMidpoint(intervals, *grid);
}

std::vector<MinuteInput> minuteInputs(const DerivationInput& input, Date now,
                                      const std::vector<bool>& absent, std::size_t from,
                                      std::int64_t quietRunBefore,
                                      std::vector<std::int64_t>& quietRuns) {
    const auto grid = gridOf(input.day, now);
    if (!grid || from >= at(grid->count())) {
        return {};
    }
    // When two sessions share an id, the first one stands.
    SessionsByIdentifier sessionsByIdentifier;
    for (const auto& session : input.sessions) {
        sessionsByIdentifier.emplace(session.id, &session);
    }
    const auto first = static_cast<std::int64_t>(from);
    const auto buckets = bucketRows(input.minutes, sessionsByIdentifier, *grid, first);
    const auto switches = focusSwitches(input.sessions, input.day, *grid);

    MicrophoneSweep microphones(input.mediaSessions, now);
    PurposeWeightsCache purposeWeights(input.purposeTable);
    std::vector<MinuteInput> inputs;
    inputs.reserve(at(grid->count() - first));
    std::int64_t quietRun = quietRunBefore;
    for (std::int64_t i = first; i < grid->count(); ++i) {
        const DateInterval minute{grid->minuteStart(i), grid->minuteStart(i + 1)};
        const auto reaching = microphones.reaching(minute);
        const auto rows = buckets.of(i);
        std::optional<MinuteSample> built;
        if (!rows.empty()) {
            built = MinuteSampleBuilder::build(minute, rows, switches.counts[at(i)],
                                               switches.seconds[at(i)], reaching, now);
        }
        const bool isAbsent = !built || absent[at(i)];

        static const std::optional<std::string> none;
        const auto& host =
            built && built->dominantSession ? built->dominantSession->fields.urlHost : none;
        const auto& app = built ? built->sample.focusedApp : none;
        const PurposeWeights& weights = purposeWeights.weights(host, app);

        if (!built || isAbsent || built->microphoneOverlaps ||
            built->sample.inputActiveSeconds != 0) {
            quietRun = 0;
        } else if (weights.isMusic() ||
                   built->sample.focusedAppVideoSeconds < Weights::watchingMediaThresholdSeconds) {
            ++quietRun;
        } else {
            // Watching a video of the focused application is not idleness.
            quietRun = 0;
        }
        quietRuns.push_back(quietRun);
        const auto excess = saturatingSubtract(quietRun, input.idleMinutes);
        std::optional<Sample> sample;
        if (built) {
            sample = std::move(built->sample);
            sample->idleMinutes = std::max<std::int64_t>(0, excess);
        }
        inputs.push_back(
            MinuteInput{minute.start, std::move(sample), isAbsent, excess > 0, weights});
    }
    return inputs;
}

std::vector<DateInterval> pairedIntervals(std::span<const Event> events,
                                          const std::map<EventKind, EventKind>& endByStart,
                                          const DateInterval& day, Date end,
                                          const std::function<Date(Date)>& unmatchedEndStart) {
    std::map<EventKind, EventKind> startByEnd;
    for (const auto& [start, close] : endByStart) {
        startByEnd.emplace(close, start);
    }
    std::map<EventKind, Date> openStarts;
    std::vector<DateInterval> intervals;
    const auto append = [&](Date from, Date to) {
        const DateInterval interval{std::max(from, day.start), std::min(to, end)};
        if (interval.start < interval.end) {
            intervals.push_back(interval);
        }
    };
    for (const auto& event : events) {
        if (endByStart.contains(event.kind)) {
            openStarts.emplace(event.kind, event.date);
            continue;
        }
        const auto opening = startByEnd.find(event.kind);
        if (opening == startByEnd.end()) {
            continue;
        }
        Date start = unmatchedEndStart(event.date);
        if (const auto open = openStarts.find(opening->second); open != openStarts.end()) {
            start = open->second;
            openStarts.erase(open);
        }
        append(start, event.date);
        if (event.kind == loggingStarted) {
            for (const auto& [kind, date] : openStarts) {
                append(date, event.date);
            }
            openStarts.clear();
        }
    }
    for (const auto& [kind, date] : openStarts) {
        append(date, end);
    }
    return intervals;
}

std::vector<DerivedMinute> derive(std::span<const MinuteInput> minuteInputs,
                                  const std::set<ContextMetric>& disabledMetrics) {
    std::vector<DerivedMinute> result;
    result.reserve(minuteInputs.size());
    std::vector<std::optional<double>> outlierScores;
    outlierScores.reserve(minuteInputs.size());
    deriveOnwards(minuteInputs, disabledMetrics, result, outlierScores);
    applyMeters(result, minuteInputs, 0);
    return result;
}

void deriveOnwards(std::span<const MinuteInput> minuteInputs,
                   const std::set<ContextMetric>& disabledMetrics,
                   std::vector<DerivedMinute>& result,
                   std::vector<std::optional<double>>& outlierScores) {
    // Each minute's outlier score against the minutes before it; the look-back of later
    // minutes reads them instead of scoring each earlier minute again.
    for (const auto& input : minuteInputs.subspan(result.size())) {
        const auto previousMode =
            result.empty() ? std::nullopt : std::optional<Mode>(result.back().mode);
        const auto classification =
            ModeClassifier::classify(input.sample, input.isAbsent, input.isIdle, previousMode,
                                     input.purposeWeights.isMusic());
        const auto previousPurpose =
            result.empty() ? std::nullopt : std::optional<Purpose>(result.back().purpose);
        const Purpose purpose = PurposeResolver::minutePurpose(
            classification.mode, input.purposeWeights,
            PurposeResolver::leader(input.purposeWeights), previousPurpose);

        DerivedMinute minute(input.minuteStart, classification.mode, classification.intensity,
                             purpose, input.sample ? input.sample->focusedApp : std::nullopt,
                             input.sample ? input.sample->charactersAdded : 0, MinuteSignals::none,
                             MinuteMeters::none, AlgorithmVersion::current);
        const auto efficiency = SignalCalculator::efficiency(minute, input.sample, disabledMetrics);
        const auto ownScore = SignalCalculator::outlierScore(minute, result);
        const auto distractedness =
            SignalCalculator::distractedness(ownScore, result, outlierScores);
        minute.signals = MinuteSignals{efficiency.value, efficiency.relevance, distractedness};
        result.push_back(std::move(minute));
        outlierScores.push_back(ownScore);
    }
}

void applyMeters(std::span<DerivedMinute> minutes, std::span<const MinuteInput> minuteInputs,
                 std::size_t from) {
    std::vector<const Sample*> samples;
    samples.reserve(minuteInputs.size());
    for (const auto& input : minuteInputs) {
        samples.push_back(input.sample ? &*input.sample : nullptr);
    }
    MeterCalculator::applyMeters(minutes, samples, from);
}

} // namespace larkvale::DerivationPipeline
