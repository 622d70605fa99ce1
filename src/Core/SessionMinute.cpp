#include "Core/SessionMinute.h"

#include "Core/CounterKeys.h"
#include "Core/JSONCoding.h"
#include "Core/Saturating.h"
#include "Platform/Json.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace larkvale {

namespace {

using MinuteKey = CounterKey<SessionMinute>;

// Every integer counter in written order; mouseDistance goes between the two runs.
constexpr std::array<MinuteKey, 10> minuteCountersBeforeDistance = {{
    {"interactionSampleCount", &SessionMinute::interactionSampleCount},
    {"samplesWithInput", &SessionMinute::samplesWithInput},
    {"samplesWithKeyPresses", &SessionMinute::samplesWithKeyPresses},
    {"samplesWithPointerActions", &SessionMinute::samplesWithPointerActions},
    {"samplesWithScrollTicks", &SessionMinute::samplesWithScrollTicks},
    {"keyPresses", &SessionMinute::keyPresses},
    {"modifierPresses", &SessionMinute::modifierPresses},
    {"clicks", &SessionMinute::clicks},
    {"drags", &SessionMinute::drags},
    {"scrollTicks", &SessionMinute::scrollTicks},
}};

constexpr std::array<MinuteKey, 9> minuteCountersAfterDistance = {{
    {"pasteboardChanges", &SessionMinute::pasteboardChanges},
    {"focusSampleCount", &SessionMinute::focusSampleCount},
    {"samplesWithTextFocus", &SessionMinute::samplesWithTextFocus},
    {"samplesWithContentFocus", &SessionMinute::samplesWithContentFocus},
    {"samplesWithControlFocus", &SessionMinute::samplesWithControlFocus},
    {"charactersAdded", &SessionMinute::charactersAdded},
    {"mediaSampleCount", &SessionMinute::mediaSampleCount},
    {"samplesWithForegroundAudio", &SessionMinute::samplesWithForegroundAudio},
    {"samplesWithForegroundVideo", &SessionMinute::samplesWithForegroundVideo},
}};

template <class F> void forEachMinuteCounter(F&& visit) {
    for (const auto& counter : minuteCountersBeforeDistance) {
        visit(counter.field);
    }
    for (const auto& counter : minuteCountersAfterDistance) {
        visit(counter.field);
    }
}

double share(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return 0;
    }
    return static_cast<double>(part) / static_cast<double>(whole);
}

} // namespace

SessionMinute::SessionMinute(Uuid givenSessionIdentifier, Date givenMinuteStart,
                             const std::string& givenTimezone,
                             const std::string& givenDeviceIdentifier)
    : sessionIdentifier(givenSessionIdentifier), minuteStart(givenMinuteStart),
      timezone(Text::sanitizedUtf8(givenTimezone)),
      deviceIdentifier(Text::sanitizedUtf8(givenDeviceIdentifier)) {}

Date SessionMinute::minuteEnd() const {
    return shifted(minuteStart, std::chrono::seconds(secondsPerMinute));
}

std::int64_t SessionMinute::observedSeconds() const {
    return std::min(interactionSampleCount, secondsPerMinute);
}

bool SessionMinute::hasInput() const {
    return samplesWithInput > 0;
}

double SessionMinute::inputShare() const {
    return share(samplesWithInput, interactionSampleCount);
}

double SessionMinute::textFocusShare() const {
    return share(samplesWithTextFocus, focusSampleCount);
}

double SessionMinute::foregroundAudioShare() const {
    return share(samplesWithForegroundAudio, mediaSampleCount);
}

double SessionMinute::foregroundVideoShare() const {
    return share(samplesWithForegroundVideo, mediaSampleCount);
}

FocusedRole SessionMinute::dominantRole() const {
    // Rows read from disk may break the invariant, so "none" can come out negative.
    const std::int64_t withRole = saturatingAdd(
        saturatingAdd(samplesWithTextFocus, samplesWithContentFocus), samplesWithControlFocus);
    const std::array<std::pair<FocusedRole, std::int64_t>, 4> counts = {{
        {FocusedRole::text, samplesWithTextFocus},
        {FocusedRole::content, samplesWithContentFocus},
        {FocusedRole::control, samplesWithControlFocus},
        {FocusedRole::none, saturatingSubtract(focusSampleCount, withRole)},
    }};
    // A later role has to be strictly ahead to win the tie.
    auto best = counts[0];
    for (const auto& candidate : counts) {
        if (candidate.second > best.second) {
            best = candidate;
        }
    }
    return best.second > 0 ? best.first : FocusedRole::none;
}

SessionMinute SessionMinute::adding(const SessionMinute& other) const {
    SessionMinute sum = *this;
    forEachMinuteCounter([&](std::int64_t SessionMinute::*field) {
        sum.*field = saturatingAdd(sum.*field, other.*field);
    });
    sum.mouseDistance += other.mouseDistance;
    return sum;
}

void SessionMinute::zeroCounters(ContextMetric metric) {
    switch (metric) {
    case ContextMetric::keyPresses:
        keyPresses = 0;
        samplesWithKeyPresses = 0;
        break;
    case ContextMetric::modifierPresses:
        modifierPresses = 0;
        break;
    case ContextMetric::clicks:
        clicks = 0;
        samplesWithPointerActions = 0;
        break;
    case ContextMetric::drags:
        drags = 0;
        samplesWithPointerActions = 0;
        break;
    case ContextMetric::scrollTicks:
        scrollTicks = 0;
        samplesWithScrollTicks = 0;
        break;
    case ContextMetric::mouseDistance:
        mouseDistance = 0;
        break;
    case ContextMetric::pasteboardChanges:
        pasteboardChanges = 0;
        break;
    case ContextMetric::inputActivity:
        // The seconds with any input are never switched off.
        break;
    case ContextMetric::focusedRole:
        samplesWithTextFocus = 0;
        samplesWithContentFocus = 0;
        samplesWithControlFocus = 0;
        break;
    case ContextMetric::charactersAdded:
        charactersAdded = 0;
        break;
    case ContextMetric::foregroundAudio:
        samplesWithForegroundAudio = 0;
        break;
    case ContextMetric::foregroundVideo:
        samplesWithForegroundVideo = 0;
        break;
    }
}

SessionMinute SessionMinute::countsOnly() const {
    SessionMinute row = *this;
    forEachMinuteCounter([&](std::int64_t SessionMinute::*field) { row.*field = 0; });
    row.mouseDistance = 0;
    row.interactionSampleCount = interactionSampleCount;
    row.focusSampleCount = focusSampleCount;
    row.mediaSampleCount = mediaSampleCount;
    return row;
}

void SessionMinute::encode(JsonWriter& writer) const {
    writer.beginObject();
    JSONCoding::writeUuid(writer, "sessionIdentifier", sessionIdentifier);
    JSONCoding::writeDate(writer, "minuteStart", minuteStart);
    writer.field("timezone", timezone);
    writer.field("deviceIdentifier", deviceIdentifier);
    writeCounters<SessionMinute>(writer, *this, minuteCountersBeforeDistance);
    writer.field("mouseDistance", mouseDistance);
    writeCounters<SessionMinute>(writer, *this, minuteCountersAfterDistance);
    writer.endObject();
}

SessionMinute SessionMinute::decode(const boost::json::object& record,
                                    const JSONCoding::DecodingContext& context) {
    const auto identifier = JSONCoding::requiredUuid(record, "sessionIdentifier");
    const auto start = JSONCoding::requiredDate(record, "minuteStart");
    auto zone = Json::optionalString(record, "timezone");
    SessionMinute row(identifier, start, zone ? *zone : context.currentTimeZone,
                      Json::optionalString(record, "deviceIdentifier").value_or(""));
    readCounters<SessionMinute>(record, row, minuteCountersBeforeDistance);
    row.mouseDistance = Json::optionalDouble(record, "mouseDistance").value_or(0);
    readCounters<SessionMinute>(record, row, minuteCountersAfterDistance);
    return row;
}

} // namespace larkvale
