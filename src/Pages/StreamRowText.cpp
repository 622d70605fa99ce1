#include "Pages/StreamRowText.h"

#include "Algorithm/InputActivity.h"
#include "Core/EventKind.h"
#include "Core/FocusedRole.h"
#include "Core/RawValue.h"
#include "Core/Saturating.h"
#include "Pages/DurationText.h"
#include "Pages/PageText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace larkvale::StreamRowText {

namespace {

constexpr std::string_view loginWindow = "loginwindow";
// A minute with fewer interaction samples says too little to draw.
constexpr std::int64_t strippedBelowSamples = 31;
// A session shorter than this shows its duration only.
constexpr double summarizedFromSeconds = 5;

bool startedByWindow(SessionStartReason reason) {
    return reason == SessionStartReason::windowSwitch || reason == SessionStartReason::titleChange;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += PageText::dotJoiner;
        }
        text += part;
    }
    return text;
}

// "3 keys", "1 click"; nothing below one.
std::optional<std::string> counted(std::int64_t count, std::string_view singular,
                                   std::string_view plural) {
    if (count < 1) {
        return std::nullopt;
    }
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::optional<SessionMinute> sum(std::span<const SessionMinute> minutes) {
    if (minutes.empty()) {
        return std::nullopt;
    }
    SessionMinute total = minutes.front();
    for (const SessionMinute& minute : minutes.subspan(1)) {
        total = total.adding(minute);
    }
    return total;
}

std::string totalsLine(const SessionMinute& total, std::int64_t activeMinutes) {
    std::optional<std::string> active = counted(activeMinutes, "minute", "minutes");
    if (active) {
        *active += " active";
    }
    std::vector<std::string> parts;
    for (std::optional<std::string>& part : std::array{
             counted(total.keyPresses, "key", "keys"),
             counted(total.clicks, "click", "clicks"),
             counted(total.scrollTicks, "scroll", "scrolls"),
             counted(total.charactersAdded, "char", "chars"),
             std::move(active),
         }) {
        if (part) {
            parts.push_back(std::move(*part));
        }
    }
    return parts.empty() ? "No input" : joined(parts);
}

std::optional<std::string> plainCount(std::int64_t count, std::string_view unit = {}) {
    if (count < 1) {
        return std::nullopt;
    }
    return std::to_string(count) + std::string(unit);
}

// Nearest whole number, halves away from zero, held within the range of whole numbers.
std::int64_t rounded(double value) {
    constexpr double limit = 9.2e18;
    const double nearest = std::round(value);
    if (!(nearest > -limit)) {
        return std::isnan(nearest) ? 0 : static_cast<std::int64_t>(-limit);
    }
    return nearest >= limit ? static_cast<std::int64_t>(limit) : static_cast<std::int64_t>(nearest);
}

// The share of media samples in which the session's application played in the foreground,
// scaled to the minute's one-second samples.
std::optional<std::string> foregroundSeconds(std::int64_t samplesPlaying,
                                             const SessionMinute& minute) {
    if (minute.mediaSampleCount < 1) {
        return std::nullopt;
    }
    return plainCount(saturatingMultiply(samplesPlaying, minute.interactionSampleCount) /
                          minute.mediaSampleCount,
                      " s");
}

std::optional<std::string> value(ContextMetric metric, const SessionMinute& minute) {
    switch (metric) {
    case ContextMetric::keyPresses:
        return plainCount(minute.keyPresses);
    case ContextMetric::modifierPresses:
        return plainCount(minute.modifierPresses);
    case ContextMetric::clicks:
        return plainCount(minute.clicks);
    case ContextMetric::drags:
        return plainCount(minute.drags);
    case ContextMetric::scrollTicks:
        return plainCount(minute.scrollTicks);
    case ContextMetric::mouseDistance:
        return plainCount(rounded(minute.mouseDistance), " pt");
    case ContextMetric::pasteboardChanges:
        return plainCount(minute.pasteboardChanges);
    case ContextMetric::inputActivity:
        return plainCount(minute.samplesWithInput, " s");
    case ContextMetric::focusedRole: {
        const FocusedRole role = minute.dominantRole();
        if (role == FocusedRole::none) {
            return std::nullopt;
        }
        return std::string(rawValue(role));
    }
    case ContextMetric::charactersAdded:
        return plainCount(minute.charactersAdded);
    case ContextMetric::foregroundAudio:
        return foregroundSeconds(minute.samplesWithForegroundAudio, minute);
    case ContextMetric::foregroundVideo:
        return foregroundSeconds(minute.samplesWithForegroundVideo, minute);
    }
    return std::nullopt;
}

std::vector<ContextItem> contextItems(const SessionMinute& minute) {
    std::vector<ContextItem> items;
    for (const ContextMetric metric : allCases<ContextMetric>()) {
        if (std::optional<std::string> text = value(metric, minute)) {
            items.push_back({metric, std::move(*text)});
        }
    }
    return items;
}

std::vector<SessionMinute> sortedByMinute(std::span<const SessionMinute> minutes) {
    std::vector<SessionMinute> sorted(minutes.begin(), minutes.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SessionMinute& a, const SessionMinute& b) {
                         return a.minuteStart < b.minuteStart;
                     });
    return sorted;
}

} // namespace

StreamRowContent content(const FocusSession& session, bool hidesTitle) {
    if (session.isBlocked) {
        return {"Blocked", std::nullopt, TableRowType::system};
    }
    std::vector<std::string> detail;
    if (session.fields.title && !hidesTitle) {
        detail.push_back(PageText::cut(*session.fields.title, shownCharacters));
    }
    if (session.fields.urlHost) {
        detail.push_back(*session.fields.urlHost);
    }
    StreamRowContent shown;
    if (!detail.empty()) {
        shown.detail = joined(detail);
    }
    const TableRowType focusType =
        startedByWindow(session.startReason) ? TableRowType::window : TableRowType::app;
    if (!session.app()) {
        shown.title = "Unknown app";
        shown.rowType = focusType;
    } else if (*session.app() == loginWindow) {
        shown.title = "Login window";
        shown.rowType = TableRowType::system;
    } else {
        shown.title = *session.app();
        shown.rowType = focusType;
    }
    return shown;
}

StreamRowContent content(const MediaSession& media) {
    std::string_view phrase;
    switch (media.stream) {
    case MediaStream::audioOutput:
        phrase = " playing audio";
        break;
    case MediaStream::audioInput:
        phrase = " using microphone";
        break;
    case MediaStream::video:
        phrase = " playing video";
        break;
    }
    return {media.app + std::string(phrase), std::nullopt, TableRowType::app};
}

std::optional<StreamRowContent> content(const Event& event) {
    static const std::map<EventKind, std::string_view> titles = {
        {EventKind::started, "Started logging"},
        {EventKind::stopped, "Stopped logging"},
        {EventKind::screenLocked, "Screen locked"},
        {EventKind::screenUnlocked, "Screen unlocked"},
        {EventKind::slept, "Sleep"},
        {EventKind::woke, "Wake"},
        {EventKind::displaySlept, "Display off"},
        {EventKind::displayWoke, "Display on"},
        {EventKind::screensaverStarted, "Screensaver on"},
        {EventKind::screensaverStopped, "Screensaver off"},
    };
    const auto title = titles.find(event.kind);
    if (title == titles.end()) {
        return std::nullopt;
    }
    return StreamRowContent{std::string(title->second), std::nullopt, TableRowType::system};
}

SessionSummary summary(const FocusSession& session, std::span<const SessionMinute> buckets,
                       Date now) {
    const double duration = session.duration(now).count();
    SessionSummary result{durationText(duration), {}, std::nullopt, {}};
    if (duration < summarizedFromSeconds) {
        return result;
    }
    const std::vector<SessionMinute> sorted = sortedByMinute(buckets);
    for (const SessionMinute& minute : sorted) {
        if (minute.interactionSampleCount >= strippedBelowSamples) {
            result.activity.emplace_back(minute.minuteStart,
                                         static_cast<double>(minute.samplesWithInput) /
                                             static_cast<double>(minute.interactionSampleCount));
        }
    }
    const std::optional<SessionMinute> total = sum(sorted);
    if (!total) {
        return result;
    }
    if (!session.isBlocked) {
        result.totals = totalsLine(*total, InputActivity::activeMinuteCount(sorted));
    }
    result.items = contextItems(*total);
    return result;
}

std::vector<ContextItem> totalItems(std::span<const SessionMinute> buckets) {
    const std::optional<SessionMinute> total = sum(buckets);
    return total ? contextItems(*total) : std::vector<ContextItem>();
}

std::string durationText(double seconds) {
    return DurationText::seconds(seconds);
}

std::set<std::string> appsWithSingleTitle(std::span<const FocusSession> sessions) {
    std::map<std::string, std::set<std::string>> titlesByApp;
    for (const FocusSession& session : sessions) {
        if (session.app() && session.fields.title) {
            titlesByApp[*session.app()].insert(*session.fields.title);
        }
    }
    std::set<std::string> apps;
    for (const auto& [app, titles] : titlesByApp) {
        if (titles.size() == 1) {
            apps.insert(app);
        }
    }
    return apps;
}

bool couldShowTitle(const FocusSession& session) {
    return !session.isBlocked && session.app() != loginWindow;
}

std::optional<Uuid> titleHiddenSessionIdentifier(std::span<const FocusSession> sessions,
                                                 bool isAccessibilityTrusted) {
    if (isAccessibilityTrusted) {
        return std::nullopt;
    }
    const FocusSession* newest = nullptr;
    for (const FocusSession& session : sessions) {
        // Strictly later: of equal starts the first in the list stays.
        if (couldShowTitle(session) && (newest == nullptr || session.start > newest->start)) {
            newest = &session;
        }
    }
    if (newest == nullptr || newest->fields.title) {
        return std::nullopt;
    }
    return newest->id;
}

} // namespace larkvale::StreamRowText
