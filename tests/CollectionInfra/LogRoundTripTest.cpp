#include "CollectionInfra/EventRecorder.h"
#include "CollectionInfra/MediaSessionTracker.h"
#include "CollectionInfra/SessionTracker.h"
#include "Platform/Files.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SyncStateFile.h"
#include "Support/CollectionRig.h"
#include "Support/TemporaryDirectory.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Support::at;

// What the coordinator does first with each row: append it to the minute log.
class StoringMinuteSink final : public SessionMinuteSink {
public:
    explicit StoringMinuteSink(SessionMinuteStore& store) : store_(store) {}
    void record(const SessionMinute& minute) noexcept override {
        store_.append(minute);
        rows.push_back(minute);
    }
    std::vector<SessionMinute> rows;

private:
    SessionMinuteStore& store_;
};

std::vector<std::string> keysOf(const std::string& line) {
    std::vector<std::string> keys;
    const boost::json::value row = boost::json::parse(line);
    for (const auto& entry : row.as_object()) {
        keys.emplace_back(entry.key());
    }
    return keys;
}

// A session's rows and events, written by the real logs into a real directory, read back as
// they were handed over.
TEST(LogRoundTrip, RowsAndEventsReadBackUnchanged) {
    Support::TemporaryDirectory directory;
    std::vector<std::string> reports;
    const LogFailureReport report = [&](std::string_view message, auto, auto) {
        reports.emplace_back(message);
    };
    SyncStateFile syncState(directory.path());
    EventLogFile eventLog(directory.path(), 65536, syncState, report);
    SessionMinuteLogFile minuteLog(directory.path(), 65536, syncState, report, {});

    Support::CollectionRig rig;
    rig.settings.blocklistTerms = {"bank"};
    rig.settings.disabledContextMetrics = {ContextMetric::pasteboardChanges};
    EventRecorder recorder(rig.settingsProvider(), eventLog, rig.queue);
    StoringMinuteSink minutes(minuteLog);
    SessionTracker sessions("3F2504E0-4F89-11D3-9A0C-0305E82C3301", rig.settingsProvider(),
                            recorder, minutes, rig.zone, rig.queue);
    MediaSessionTracker media(rig.settingsProvider(), recorder, rig.zone, rig.queue);

    sessions.focusChanged(FocusFields("Safari", "\u201cQuotes\u201d \\ \"and\" / \u00e9",
                                      "example.com", std::nullopt),
                          SessionStartReason::loggingStarted, at("10:00:00"));
    media.update(MediaStream::audioOutput, {"Safari"}, {}, at("10:00:15"));
    sessions.recordMedia({"Safari"}, {}, at("10:00:15"));
    for (int second = 1; second < 75; ++second) {
        sessions.recordInteraction({.keyPresses = second % 3,
                                    .clicks = second % 7 == 0 ? 1 : 0,
                                    .mouseDistance = 0.1 * second,
                                    .pasteboardChanges = 1},
                                   at("10:00:00") + std::chrono::milliseconds(1000 * second + 300));
        if (second % 5 == 0) {
            sessions.recordFocus(FocusedRole::text, second,
                                 at("10:00:00") + std::chrono::seconds(second));
        }
    }
    sessions.focusChanged(FocusFields("Firefox", "My Bank", "bank.example", "statements/may.pdf"),
                          SessionStartReason::windowSwitch, at("10:01:20"));
    sessions.recordInteraction({.keyPresses = 4}, at("10:01:21"));
    sessions.closeSession(SessionEndReason::loggingStopped, at("10:01:30"));
    media.closeAll(at("10:01:30"));

    const DateInterval day{at("00:00:00"), at("23:59:59")};
    EXPECT_EQ(eventLog.events(day), recorder.recentEvents().value());
    EXPECT_EQ(minuteLog.minutes(day), minutes.rows);
    ASSERT_EQ(minutes.rows.size(), 3U);
    EXPECT_EQ(recorder.recentEvents().value().size(), 6U);
    EXPECT_TRUE(reports.empty());

    const std::vector<std::string> keys = {
        "sessionIdentifier",
        "minuteStart",
        "timezone",
        "deviceIdentifier",
        "interactionSampleCount",
        "samplesWithInput",
        "samplesWithKeyPresses",
        "samplesWithPointerActions",
        "samplesWithScrollTicks",
        "keyPresses",
        "modifierPresses",
        "clicks",
        "drags",
        "scrollTicks",
        "mouseDistance",
        "pasteboardChanges",
        "focusSampleCount",
        "samplesWithTextFocus",
        "samplesWithContentFocus",
        "samplesWithControlFocus",
        "charactersAdded",
        "mediaSampleCount",
        "samplesWithForegroundAudio",
        "samplesWithForegroundVideo",
    };
    ASSERT_EQ(keys.size(), 24U);
    std::istringstream lines(Files::readAll(directory / "minutes.jsonl").value_or(""));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_EQ(keysOf(line), keys) << line;
    }
    EXPECT_EQ(count, 3);
}

} // namespace
} // namespace larkvale
