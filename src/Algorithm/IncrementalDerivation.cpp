#include "Algorithm/IncrementalDerivation.h"

#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/Weights.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <utility>

namespace larkvale {

namespace {

// Where `rows` first differ from `kept`, given that they agree before `same`.
template <class T>
std::size_t firstDifference(const RowBlocks<T>& rows, const std::vector<T>& kept,
                            std::size_t same) {
    std::size_t at = std::min({same, rows.size(), kept.size()});
    for (const T& row : rows.from(at)) {
        if (at == kept.size() || !(row == kept[at])) {
            break;
        }
        ++at;
    }
    return at;
}

// The entries of both lists from `from` on.
template <class T, class Visit>
void eachFrom(std::size_t from, const RowBlocks<T>& rows, const std::vector<T>& kept, Visit visit) {
    for (const T& row : rows.from(from)) {
        visit(row);
    }
    for (std::size_t i = from; i < kept.size(); ++i) {
        visit(kept[i]);
    }
}

// Makes `kept` a copy of `rows`, copying only from where they first differ.
template <class T>
void keepCopy(std::vector<T>& kept, const RowBlocks<T>& rows, std::size_t knownSame) {
    const std::size_t same = firstDifference(rows, kept, knownSame);
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(same), kept.end());
    rows.appendTo(kept, same);
}

} // namespace

std::size_t IncrementalDerivation::minuteOf(Date date) const {
    if (date <= day_->start) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::chrono::floor<std::chrono::minutes>(date - day_->start).count());
}

std::size_t IncrementalDerivation::firstChangedMinute(const DerivationInput& input, Date now,
                                                      const std::vector<bool>& absent,
                                                      const Unchanged& unchanged) const {
    if (day_ != input.day || purposeTable_ != input.purposeTable ||
        idleMinutes_ != input.idleMinutes) {
        return 0;
    }
    std::size_t from = std::min(absent.size(), inputs_.size());
    const auto reach = [&](Date date) { from = std::min(from, minuteOf(date)); };
    from = std::min(from, static_cast<std::size_t>(std::ranges::mismatch(absent, absent_).in1 -
                                                   absent.begin()));

    // A changed row changes its minute, and so did the row it replaced.
    for (std::size_t i = unchanged.rows; i < rowMinutes_.size(); ++i) {
        reach(rowMinutes_[i]);
    }
    for (const auto& row : input.minutes.from(unchanged.rows)) {
        reach(row.minuteStart);
    }

    // A changed session changes the minute it starts in (a focus switch) and every minute
    // with a row of it.
    std::vector<Uuid> changedSessions;
    eachFrom(firstDifference(input.sessions, sessions_, unchanged.sessions), input.sessions,
             sessions_, [&](const FocusSession& session) {
                 reach(session.start);
                 changedSessions.push_back(session.id);
             });
    if (!changedSessions.empty()) {
        for (const auto& row : input.minutes) {
            if (std::ranges::find(changedSessions, row.sessionIdentifier) !=
                changedSessions.end()) {
                reach(row.minuteStart);
            }
        }
    }

    // Only the microphone reaches minute inputs: a changed one from its start; one still open
    // covers the minutes before the earlier "now" alike.
    eachFrom(firstDifference(input.mediaSessions, mediaSessions_, unchanged.mediaSessions),
             input.mediaSessions, mediaSessions_, [&](const MediaSession& media) {
                 if (media.stream == MediaStream::audioInput) {
                     reach(media.start);
                 }
             });
    if (now != now_) {
        for (const auto& media : input.mediaSessions) {
            if (media.stream == MediaStream::audioInput && !media.end) {
                reach(std::min(now, now_));
            }
        }
    }
    return from;
}

std::vector<bool> IncrementalDerivation::absentMinutes(const DerivationInput& input, Date now,
                                                       const Unchanged& unchanged) {
    // Called before `rowMinutes_` takes this call's rows: it still holds the last call's.
    // Trusted again only once both are brought up to date.
    const bool sameDay = day_ == input.day && absenceKept_;
    absenceKept_ = false;
    if (!sameDay || unchanged.rows < rowMinutes_.size() ||
        input.minutes.size() < rowMinutes_.size()) {
        distinctRowMinutes_ = DerivationPipeline::distinctRowMinutes(input.minutes);
    } else {
        // Rows come in time order, so each new minute is usually the last one.
        for (const auto& row : input.minutes.from(rowMinutes_.size())) {
            const auto at = std::ranges::lower_bound(distinctRowMinutes_, row.minuteStart);
            if (at == distinctRowMinutes_.end() || *at != row.minuteStart) {
                distinctRowMinutes_.insert(at, row.minuteStart);
            }
        }
    }
    if (!sameDay || unchanged.events < eventsRead_ || input.events.size() < eventsRead_) {
        absenceEvents_.clear();
        eventsRead_ = 0;
    }
    for (const auto& event : input.events.from(eventsRead_)) {
        if (DerivationPipeline::takesPartInAbsence(event.kind)) {
            absenceEvents_.push_back(event);
        }
    }
    eventsRead_ = input.events.size();
    absenceKept_ = true;
    return DerivationPipeline::absentMinutes(input.day, now, distinctRowMinutes_, absenceEvents_);
}

const std::vector<DerivedMinute>& IncrementalDerivation::derive(const DerivationInput& input,
                                                                Date now) {
    return derive(input, now, Unchanged{});
}

const std::vector<DerivedMinute>& IncrementalDerivation::derive(const DerivationInput& input,
                                                                Date now, Unchanged unchanged) {
    auto absent = absentMinutes(input, now, unchanged);
    const bool kept = day_.has_value();
    const std::size_t from = kept ? firstChangedMinute(input, now, absent, unchanged) : 0;
    // Kept state is only trusted again once this call has brought all of it up to date: after
    // a failure half-way, the next call derives the whole day.
    day_.reset();

    // The inputs before `from` stand; those after are prepared again and compared with the
    // last ones, so classification resumes at the first that differs.
    quietRuns_.resize(from);
    const auto tail = DerivationPipeline::minuteInputs(
        input, now, absent, from, from > 0 ? quietRuns_.back() : 0, quietRuns_);
    std::size_t changedAt = from;
    while (changedAt < inputs_.size() && changedAt - from < tail.size() &&
           inputs_[changedAt] == tail[changedAt - from]) {
        ++changedAt;
    }
    if (!kept || disabledMetrics_ != input.disabledMetrics) {
        changedAt = 0;
    }
    inputs_.erase(inputs_.begin() + static_cast<std::ptrdiff_t>(from), inputs_.end());
    inputs_.insert(inputs_.end(), std::make_move_iterator(tail.begin()),
                   std::make_move_iterator(tail.end()));
    changedAt = std::min(changedAt, inputs_.size());

    // A minute's meters read the minutes up to the deep-in-thought window after it.
    const auto window = static_cast<std::size_t>(Weights::deepInThoughtWindowMinutes);
    const std::size_t metersFrom = changedAt > window ? changedAt - window : 0;
    // Both hold at least `changedAt` entries: they held every minute before it.
    minutes_.erase(minutes_.begin() + static_cast<std::ptrdiff_t>(changedAt), minutes_.end());
    outlierScores_.resize(changedAt);
    DerivationPipeline::deriveOnwards(inputs_, input.disabledMetrics, minutes_, outlierScores_);
    DerivationPipeline::applyMeters(minutes_, inputs_, metersFrom);

    day_ = input.day;
    purposeTable_ = input.purposeTable;
    idleMinutes_ = input.idleMinutes;
    disabledMetrics_ = input.disabledMetrics;
    rowMinutes_.resize(
        std::min({rowMinutes_.size(), input.minutes.size(), kept ? unchanged.rows : 0}));
    for (const auto& row : input.minutes.from(rowMinutes_.size())) {
        rowMinutes_.push_back(row.minuteStart);
    }
    keepCopy(sessions_, input.sessions, kept ? unchanged.sessions : 0);
    keepCopy(mediaSessions_, input.mediaSessions, kept ? unchanged.mediaSessions : 0);
    absent_ = std::move(absent);
    now_ = now;
    lastChangedAt_ = changedAt;
    lastSameBefore_ = metersFrom;
    return minutes_;
}

} // namespace larkvale
