#include "Algorithm/MinuteSampleBuilder.h"

#include "Algorithm/MediaCoverage.h"
#include "Core/Saturating.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace larkvale::MinuteSampleBuilder {

namespace {

using Rows = std::vector<const SessionMinute*>;

constexpr std::int64_t secondsPerMinute = SessionMinute::secondsPerMinute;

std::int64_t capped(std::int64_t seconds) {
    return std::min(secondsPerMinute, seconds);
}

Date sessionStart(const SessionRow& row) {
    return row.session ? row.session->start : Date::max();
}

// By session start (a session not among the day's sorts after all of them), then by
// identifier: the byte order of a Uuid is the order of its upper-case text.
std::vector<SessionRow> ordered(std::span<const SessionRow> rows) {
    std::vector<SessionRow> sorted(rows.begin(), rows.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const SessionRow& a, const SessionRow& b) {
        if (sessionStart(a) != sessionStart(b)) {
            return sessionStart(a) < sessionStart(b);
        }
        return a.row->sessionIdentifier < b.row->sessionIdentifier;
    });
    return sorted;
}

template <class Project> std::int64_t sum(const Rows& rows, Project project) {
    std::int64_t total = 0;
    for (const auto* row : rows) {
        total = saturatingAdd(total, std::invoke(project, *row));
    }
    return total;
}

// Huge stored distances must not add up to infinity, which no derived figure could carry.
double saturatingSum(double total, double value) {
    constexpr double largest = std::numeric_limits<double>::max();
    return std::clamp(total + value, -largest, largest);
}

// Rows that carry counters but no per-kind sample counts estimate the seconds of a kind as
// the number of events of that kind, bounded by the row's seconds with input.
std::int64_t kindSeconds(const SessionMinute& row, std::int64_t samplesWithKind,
                         std::int64_t events) {
    const auto perKindSamples =
        saturatingAdd(saturatingAdd(row.samplesWithKeyPresses, row.samplesWithPointerActions),
                      row.samplesWithScrollTicks);
    if (perKindSamples >= 1) {
        return samplesWithKind;
    }
    const auto inputCounts = saturatingAdd(
        saturatingAdd(saturatingAdd(row.keyPresses, row.clicks), row.drags), row.scrollTicks);
    if (inputCounts != 0) {
        return std::min(row.samplesWithInput, events);
    }
    return samplesWithKind;
}

std::int64_t keyPressSeconds(const SessionMinute& row) {
    return kindSeconds(row, row.samplesWithKeyPresses, row.keyPresses);
}

std::int64_t pointerSeconds(const SessionMinute& row) {
    return kindSeconds(row, row.samplesWithPointerActions, saturatingAdd(row.clicks, row.drags));
}

std::int64_t scrollSeconds(const SessionMinute& row) {
    return kindSeconds(row, row.samplesWithScrollTicks, row.scrollTicks);
}

// The row's observed seconds in the share of media samples that found the focused
// application playing; whole seconds, rounded down per row.
std::int64_t foregroundSeconds(const SessionMinute& row, std::int64_t samplesWithMedia) {
    if (row.mediaSampleCount <= 0) {
        return 0;
    }
    return saturatingMultiply(capped(row.interactionSampleCount), samplesWithMedia) /
           row.mediaSampleCount;
}

} // namespace

std::optional<MinuteSample> build(const DateInterval& minute,
                                  std::span<const SessionMinute> buckets,
                                  const std::map<Uuid, FocusSession>& sessionsByIdentifier,
                                  std::int64_t focusSwitches, std::int64_t switchSeconds,
                                  std::span<const MediaSession> mediaSessions, Date now) {
    std::vector<SessionRow> rows;
    rows.reserve(buckets.size());
    for (const auto& row : buckets) {
        const auto session = sessionsByIdentifier.find(row.sessionIdentifier);
        rows.push_back({&row, session != sessionsByIdentifier.end() ? &session->second : nullptr});
    }
    return build(minute, rows, focusSwitches, switchSeconds, mediaSessions, now);
}

std::optional<MinuteSample> build(const DateInterval& minute, std::span<const SessionRow> buckets,
                                  std::int64_t focusSwitches, std::int64_t switchSeconds,
                                  std::span<const MediaSession> mediaSessions, Date now) {
    if (buckets.empty()) {
        return std::nullopt;
    }
    const auto sorted = ordered(buckets);
    const SessionRow* leadingRow = &sorted.front();
    for (const auto& row : sorted) {
        if (row.row->interactionSampleCount > leadingRow->row->interactionSampleCount) {
            leadingRow = &row;
        }
    }
    const SessionMinute* leading = leadingRow->row;
    std::optional<FocusSession> dominantSession;
    if (leadingRow->session) {
        dominantSession = *leadingRow->session;
    }
    Rows rows;
    rows.reserve(sorted.size());
    for (const auto& row : sorted) {
        rows.push_back(row.row);
    }
    const double microphone =
        MediaCoverage::seconds(MediaStream::audioInput, minute, mediaSessions, now);

    Sample sample(minute.start, rows.front()->timezone, rows.front()->deviceIdentifier,
                  dominantSession ? dominantSession->fields.app : std::nullopt,
                  leading->dominantRole());
    sample.keyPresses = sum(rows, &SessionMinute::keyPresses);
    sample.modifierPresses = sum(rows, &SessionMinute::modifierPresses);
    sample.clicks = sum(rows, &SessionMinute::clicks);
    sample.drags = sum(rows, &SessionMinute::drags);
    sample.scrollTicks = sum(rows, &SessionMinute::scrollTicks);
    for (const auto* row : rows) {
        sample.mouseDistance = saturatingSum(sample.mouseDistance, row->mouseDistance);
    }
    sample.pasteboardChanges = sum(rows, &SessionMinute::pasteboardChanges);
    sample.charactersAdded = sum(rows, &SessionMinute::charactersAdded);
    sample.inputActiveSeconds = capped(sum(rows, &SessionMinute::samplesWithInput));
    sample.keyPressSeconds = capped(sum(rows, keyPressSeconds));
    sample.pointerSeconds = capped(sum(rows, pointerSeconds));
    sample.scrollSeconds = capped(sum(rows, scrollSeconds));
    sample.focusSwitches = focusSwitches;
    sample.switchSeconds = capped(switchSeconds);
    sample.focusedAppOutputSeconds = capped(sum(rows, [](const SessionMinute& row) {
        return foregroundSeconds(row, row.samplesWithForegroundAudio);
    }));
    sample.focusedAppVideoSeconds = capped(sum(rows, [](const SessionMinute& row) {
        return foregroundSeconds(row, row.samplesWithForegroundVideo);
    }));
    // Rounded half up; capped before converting, so no coverage can overflow the integer.
    sample.microphoneSeconds = static_cast<std::int64_t>(
        std::min(static_cast<double>(secondsPerMinute), std::floor(microphone + 0.5)));

    return MinuteSample{sample, dominantSession, microphone > 0};
}

} // namespace larkvale::MinuteSampleBuilder
