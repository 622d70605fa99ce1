#include "Platform/Iso8601.h"
#include "Sync/WireEvent.h"
#include "Sync/WireMinute.h"

#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

const Uuid eventId = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid sessionId = *Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const Date noon = *Iso8601::parse("2024-03-01T12:00:00Z");

template <class Row> std::string encoded(const Row& row) {
    JsonWriter writer;
    row.encode(writer);
    return writer.take();
}

TEST(WireEvent, EncodesEveryFieldUnderItsKeyInOrder) {
    const Event event({.id = eventId,
                       .date = noon + std::chrono::milliseconds(700),
                       .timezone = "Europe/Berlin",
                       .kind = EventKind::sessionEnd,
                       .app = "Firefox",
                       .title = "Budget 2024/Q1",
                       .urlHost = "docs.example.com",
                       .documentPath = "/home/me/plan.md",
                       .sessionIdentifier = sessionId,
                       .startReason = SessionStartReason::windowSwitch,
                       .endReason = SessionEndReason::focusChange,
                       .isBlocked = true});
    EXPECT_EQ(encoded(WireEvent(event)),
              R"({"client_event_id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
              R"("occurred_at":"2024-03-01T12:00:00Z","timezone":"Europe\/Berlin",)"
              R"("kind":"session_end","app":"Firefox","title":"Budget 2024\/Q1",)"
              R"("url_host":"docs.example.com","document_path":"\/home\/me\/plan.md",)"
              R"("session_id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("start_reason":"window_switch","end_reason":"focus_change","blocked":true})");
}

TEST(WireEvent, LeavesOutEmptyTextsAbsentFieldsAndAnUnsetBlockedFlag) {
    // Decoded rows keep stored empty texts; the wire form drops them.
    Event event({.id = eventId, .date = noon, .kind = EventKind::started});
    event.timezone = "";
    event.app = "";
    event.title = "";
    event.urlHost = "";
    event.documentPath = "";
    const WireEvent wire(event);
    EXPECT_EQ(wire.timezone, std::nullopt);
    EXPECT_EQ(wire.isBlocked, std::nullopt);
    EXPECT_EQ(encoded(wire), R"({"client_event_id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
                             R"("occurred_at":"2024-03-01T12:00:00Z","kind":"started"})");
}

TEST(WireMinute, EncodesEachCountUnderItsOwnKeyAndLeavesThreeOut) {
    SessionMinute minute(sessionId, noon, "Europe/Berlin", "device-1");
    // Distinct values, so a count under another count's key shows.
    minute.interactionSampleCount = 1;
    minute.samplesWithInput = 2;
    minute.samplesWithKeyPresses = 901;
    minute.samplesWithPointerActions = 902;
    minute.samplesWithScrollTicks = 903;
    minute.keyPresses = 3;
    minute.modifierPresses = 4;
    minute.clicks = 5;
    minute.drags = 6;
    minute.scrollTicks = 7;
    minute.mouseDistance = 7.5;
    minute.pasteboardChanges = 9;
    minute.focusSampleCount = 10;
    minute.samplesWithTextFocus = 11;
    minute.samplesWithContentFocus = 12;
    minute.samplesWithControlFocus = 13;
    minute.charactersAdded = 14;
    minute.mediaSampleCount = 15;
    minute.samplesWithForegroundAudio = 16;
    minute.samplesWithForegroundVideo = -17;
    EXPECT_EQ(encoded(WireMinute(minute)),
              R"({"session_id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("minute_start":"2024-03-01T12:00:00Z","timezone":"Europe\/Berlin",)"
              R"("device_id":"device-1","interaction_sample_count":1,"samples_with_input":2,)"
              R"("key_presses":3,"modifier_presses":4,"clicks":5,"drags":6,"scroll_ticks":7,)"
              R"("mouse_distance":8,"pasteboard_changes":9,"focus_sample_count":10,)"
              R"("samples_with_text_focus":11,"samples_with_content_focus":12,)"
              R"("samples_with_control_focus":13,"characters_added":14,)"
              R"("media_sample_count":15,"samples_with_foreground_audio":16,)"
              R"("samples_with_foreground_video":-17})");
}

TEST(WireMinute, LeavesOutAnEmptyTimezoneAndDeviceIdentifier) {
    const SessionMinute minute(sessionId, noon, "", "");
    const std::string json = encoded(WireMinute(minute));
    EXPECT_TRUE(json.starts_with(R"({"session_id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",)"
                                 R"("minute_start":"2024-03-01T12:00:00Z",)"
                                 R"("interaction_sample_count":0,)"))
        << json;
}

TEST(WireMinute, PointerTravelRoundsHalfAwayFromZeroAndStaysWithinRange) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    const struct {
        double points;
        std::int64_t expected;
    } cases[] = {
        {12.5, 13},
        {12.49, 12},
        {2.4999, 2},
        {-2.5, -3},
        {0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {infinity, 0},
        {-infinity, 0},
        {1e300, largest},
        {9223372036854775808.0, largest},
        {-9223372036854775808.0, smallest},
        {-1e300, smallest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(WireMinute::wholePoints(c.points), c.expected);
    }
}

} // namespace
} // namespace larkvale
