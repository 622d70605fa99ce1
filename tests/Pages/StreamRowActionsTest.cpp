#include "Pages/StreamRowActions.h"

#include "Core/EventKind.h"
#include "Core/RawValue.h"
#include "PagesFixtures.h"

#include <gtest/gtest.h>

namespace larkvale {

inline void PrintTo(const RowActionPlan& plan, std::ostream* out) {
    *out << plan.title() << " -> " << plan.toast();
}

namespace {

using namespace pages_fixtures;
using Plan = RowActionPlan;
using DisableType = RowActionPlan::DisableEventType;
using Block = RowActionPlan::BlockTerm;
using DisableMetric = RowActionPlan::DisableMetric;

const Date repeatedHour = at(2025, 11, 2, 1, 30);

std::vector<SessionMinute> typedAndClicked() {
    SessionMinute row = minute(1, repeatedHour);
    row.interactionSampleCount = 60;
    row.samplesWithInput = 20;
    row.keyPresses = 40;
    row.clicks = 2;
    return {row};
}

TEST(StreamRowActions, SessionsOfferBoundariesTermsAndMetricsInMenuOrder) {
    const std::string eighty = std::string(59, 'w') + " " + std::string(20, 'v');
    const std::string longHost = std::string(61, 'h') + ".example.com";
    const struct {
        const char* name;
        SessionSpec spec;
        std::vector<SessionMinute> minutes;
        std::vector<Plan> plans;
    } cases[] = {
        {"blocked", {.app = std::nullopt, .blocked = true}, typedAndClicked(), {}},
        {"app only",
         {.app = "Mail"},
         {},
         {{Block{"Mail", "Anything named \"Mail\"", "Added \"Mail\" to blocklist"}}}},
        {"title equal to the app",
         {.app = "Mail", .title = "Mail"},
         {},
         {{Block{"Mail", "Anything named \"Mail\"", "Added \"Mail\" to blocklist"}}}},
        {"window switch with title, host and minutes",
         {.app = "Safari",
          .title = "Inbox",
          .host = "mail.example.com",
          .path = "/tmp/x",
          .reason = SessionStartReason::windowSwitch},
         typedAndClicked(),
         {{DisableType{EventType::windowSwitches, "All window switch boundaries",
                       "Window switches no longer start sessions"}},
          {Block{"Inbox", "Anything named \"Inbox\"", "Added \"Inbox\" to blocklist"}},
          {Block{"Safari", "Anything named \"Safari\"", "Added \"Safari\" to blocklist"}},
          {Block{"mail.example.com", "Anything on \"mail.example.com\"",
                 "Added \"mail.example.com\" to blocklist"}},
          {DisableMetric{ContextMetric::keyPresses, "Stop collecting Key presses",
                         "No longer collecting Key presses"}},
          {DisableMetric{ContextMetric::clicks, "Stop collecting Clicks",
                         "No longer collecting Clicks"}}}},
        {"title change without an app",
         {.app = std::nullopt, .title = "Untitled", .reason = SessionStartReason::titleChange},
         {},
         {{DisableType{EventType::titleChanges, "All window title change boundaries",
                       "Title changes no longer start sessions"}},
          {Block{"Untitled", "Anything named \"Untitled\"", "Added \"Untitled\" to blocklist"}}}},
        {"long title and host: shortened inside the quotes, blocked whole",
         {.app = std::nullopt, .title = eighty, .host = longHost},
         {},
         {{Block{eighty, "Anything named \"" + std::string(59, 'w') + "\u2026\"",
                 "Added \"" + std::string(59, 'w') + "\u2026\" to blocklist"}},
          {Block{longHost, "Anything on \"" + longHost + "\"",
                 "Added \"" + std::string(60, 'h') + "\u2026\" to blocklist"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StreamRowActions::plan(StreamRow::session(session(c.spec), c.minutes)), c.plans);
    }
}

TEST(StreamRowActions, MediaAndEventRowsOfferTheirEventType) {
    EXPECT_EQ(StreamRowActions::plan(
                  StreamRow::media(media(MediaStream::audioInput, "Zoom", repeatedHour, 9))),
              (std::vector<Plan>{{DisableType{EventType::audioInput, "All Microphone events",
                                              "No longer logging microphone events"}}}));
    EXPECT_EQ(
        StreamRowActions::plan(StreamRow::media(media(MediaStream::video, "VLC", repeatedHour, 9))),
        (std::vector<Plan>{{DisableType{EventType::video, "All Video playback events",
                                        "No longer logging video playback events"}}}));

    const std::map<EventKind, std::string> offered = {
        {EventKind::displaySlept, "All Display sleep events"},
        {EventKind::displayWoke, "All Display sleep events"},
        {EventKind::screensaverStarted, "All Screensaver events"},
        {EventKind::screensaverStopped, "All Screensaver events"},
    };
    for (const EventKind kind :
         {EventKind::started, EventKind::stopped, EventKind::screenLocked,
          EventKind::screenUnlocked, EventKind::slept, EventKind::woke, EventKind::displaySlept,
          EventKind::displayWoke, EventKind::screensaverStarted, EventKind::screensaverStopped}) {
        SCOPED_TRACE(rawValue(kind));
        const std::vector<Plan> plans =
            StreamRowActions::plan(StreamRow::event(event(kind, repeatedHour)));
        if (offered.contains(kind)) {
            ASSERT_EQ(plans.size(), 1U);
            EXPECT_EQ(plans[0].title(), offered.at(kind));
        } else {
            EXPECT_TRUE(plans.empty());
        }
    }
    EXPECT_EQ(StreamRowActions::plan(
                  StreamRow::event(event(EventKind::screensaverStarted, repeatedHour)))[0]
                  .toast(),
              "No longer logging screensaver events");
}

TEST(StreamRowActions, MenuEntriesAreNamedByPosition) {
    const auto plans = StreamRowActions::plan(
        StreamRow::session(session({.app = "Safari", .title = "Inbox"}), typedAndClicked()));
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ids.push_back(StreamRowActions::actionIdentifier(i));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"action-0", "action-1", "action-2", "action-3"}));
}

} // namespace
} // namespace larkvale
