// The stream kept from one rebuild to the next against the stream written from scratch, over
// a generated day: live events, late ones, ends that close earlier sessions, pages of older
// events, minutes arriving, filters and search changing, the permission coming and going.

#include "Pages/ActivityStream.h"

#include "Pages/StreamRowActions.h"
#include "PagesFixtures.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace pages_fixtures;

ActivityStream::Callbacks callbacks() {
    return {[](const StreamRow& row) {
                std::vector<RowAction> actions;
                for (const RowActionPlan& plan : StreamRowActions::plan(row)) {
                    actions.push_back(
                        {StreamRowActions::actionIdentifier(actions.size()), plan.title(), {}});
                }
                return actions;
            },
            [] {}};
}

// A day that grows step by step in random ways, with what the stream is made from.
class GeneratedDay {
public:
    explicit GeneratedDay(unsigned seed) : random_(seed) {}

    void step() {
        now_ = seconds(now_, pick(0, 3) == 0 ? 0 : pick(1, 40));
        switch (pick(0, 11)) {
        case 0:
        case 1:
        case 2:
            live(sessionStart(now_));
            break;
        case 3:
            // Recorded late: it lands among earlier sessions and splits one of them.
            live(sessionStart(seconds(now_, ago(1, 3600))));
            break;
        case 4:
            if (!sessionIds_.empty()) {
                const Uuid closed = sessionIds_[pick(0, sessionIds_.size() - 1)];
                live(Event({.id = nextId(),
                            .date = seconds(now_, ago(0, 1800)),
                            .kind = EventKind::sessionEnd,
                            .sessionIdentifier = closed,
                            .endReason = SessionEndReason::focusChange}));
            }
            break;
        case 5: {
            constexpr EventKind system[] = {EventKind::started, EventKind::stopped,
                                            EventKind::screenLocked, EventKind::woke};
            live(Event({.id = nextId(),
                        .date = pick(0, 2) == 0 ? seconds(now_, ago(1, 900)) : now_,
                        .kind = system[pick(0, 3)]}));
            break;
        }
        case 6:
            media();
            break;
        case 7:
            minute();
            break;
        case 8:
            search();
            break;
        case 9:
            otherFilters();
            break;
        case 10:
            if (pick(0, 3) == 0) {
                trusted_ = !trusted_;
            } else {
                live(sessionStart(now_));
            }
            break;
        case 11:
            olderPage();
            break;
        }
    }

    ActivityStream::Inputs inputs() const {
        return {.events = events_,
                .minutes = minutes_,
                .minutesVersion = minutesVersion_,
                .now = now_,
                .filters = filters_,
                .locale = locale_,
                .isAccessibilityTrusted = trusted_};
    }

private:
    std::size_t pick(std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random_);
    }
    // Seconds back from a date.
    double ago(std::size_t low, std::size_t high) { return -static_cast<double>(pick(low, high)); }
    template <class T, std::size_t N> const T& any(const T (&values)[N]) {
        return values[pick(0, N - 1)];
    }

    Uuid nextId() {
        Uuid::Bytes bytes{};
        bytes[0] = 0x52;
        bytes[14] = static_cast<std::uint8_t>(++made_ >> 8);
        bytes[15] = static_cast<std::uint8_t>(made_);
        return Uuid(bytes);
    }

    // Newest first, as the page keeps them: recorded ones in front.
    void live(Event event) { events_.insert(events_.begin(), std::move(event)); }

    Event sessionStart(Date date) {
        const std::optional<std::string> apps[] = {"Editor", "Browser", "Chat", "loginwindow",
                                                   std::nullopt};
        const std::optional<std::string> titles[] = {"main.cpp", "Release notes", "Inbox",
                                                     std::nullopt};
        const std::optional<std::string> hosts[] = {std::nullopt, "example.org"};
        constexpr SessionStartReason reasons[] = {SessionStartReason::appSwitch,
                                                  SessionStartReason::windowSwitch,
                                                  SessionStartReason::titleChange};
        Event event({.id = nextId(),
                     .date = date,
                     .kind = EventKind::sessionStart,
                     .app = any(apps),
                     .title = any(titles),
                     .urlHost = any(hosts),
                     .startReason = any(reasons),
                     .isBlocked = pick(0, 15) == 0});
        sessionIds_.push_back(event.id);
        return event;
    }

    void media() {
        if (!mediaIds_.empty() && pick(0, 1) == 0) {
            live(Event({.id = nextId(),
                        .date = seconds(now_, ago(0, 60)),
                        .kind = EventKind::audioInputStop,
                        .sessionIdentifier = mediaIds_[pick(0, mediaIds_.size() - 1)]}));
            return;
        }
        constexpr EventKind starts[] = {EventKind::audioInputStart, EventKind::videoStart,
                                        EventKind::audioOutputStart};
        Event event({.id = nextId(), .date = now_, .kind = any(starts), .app = "Call"});
        mediaIds_.push_back(event.id);
        live(std::move(event));
    }

    // A minute of a session arrives, or a stored one is read again with other counts.
    void minute() {
        if (sessionIds_.empty()) {
            return;
        }
        if (!minutes_.empty() && pick(0, 2) == 0) {
            minutes_[pick(0, minutes_.size() - 1)].keyPresses += 7;
        } else {
            SessionMinute added(sessionIds_[pick(0, sessionIds_.size() - 1)],
                                seconds(now_, -60.0 * static_cast<double>(pick(0, 30))),
                                "America/New_York", "device");
            added.interactionSampleCount = 60;
            added.samplesWithInput = static_cast<std::int64_t>(pick(0, 60));
            added.keyPresses = static_cast<std::int64_t>(pick(0, 300));
            added.clicks = static_cast<std::int64_t>(pick(0, 3));
            minutes_.push_back(added);
        }
        ++minutesVersion_;
    }

    // Typing grows the query a letter at a time, deleting shrinks it; now and then it is
    // replaced or cleared.
    void search() {
        std::string& text = filters_.searchText;
        const char* words[] = {"e", "EDIT", " chat ", "re", "x", ""};
        if (pick(0, 2) == 0 || text.empty()) {
            text = any(words);
        } else if (pick(0, 1) == 0) {
            text.push_back("aeiorstn"[pick(0, 7)]);
        } else {
            text.pop_back();
        }
    }

    void otherFilters() {
        if (pick(0, 1) == 0) {
            const auto kind = static_cast<ActivityRowKind>(pick(0, 3));
            if (!filters_.hiddenKinds.erase(kind)) {
                filters_.hiddenKinds.insert(kind);
            }
        } else {
            filters_.shortSessionThreshold = ShortSessionThresholds::allCases[pick(
                0, ShortSessionThresholds::allCases.size() - 1)];
        }
    }

    // Read from the log: older than everything loaded, at the back.
    void olderPage() {
        Date date = seconds(earliest_, ago(60, 600));
        earliest_ = date;
        for (std::size_t i = 0; i < pick(1, 6); ++i) {
            Event event = sessionStart(date);
            events_.push_back(std::move(event));
            date = seconds(date, ago(0, 120));
            earliest_ = date;
        }
    }

    std::mt19937 random_;
    std::uint16_t made_ = 0;
    Date now_ = at(2025, 6, 10, 12);
    Date earliest_ = at(2025, 6, 10, 8);
    std::vector<Event> events_;
    std::vector<Uuid> sessionIds_;
    std::vector<Uuid> mediaIds_;
    std::vector<SessionMinute> minutes_;
    std::uint64_t minutesVersion_ = 0;
    ActivityFilters filters_ = ActivityFilters::standard();
    Locale locale_{"en_US"};
    bool trusted_ = false;
};

TEST(ActivityStream, KeptRowsEqualRowsWrittenFromScratchAfterEveryStep) {
    for (const unsigned seed : {7u, 1234u}) {
        SCOPED_TRACE(seed);
        GeneratedDay day(seed);
        ActivityStream kept(callbacks());
        std::vector<TableRow> rows;
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE(step);
            day.step();
            const std::vector<TableRow> before = rows;
            const ListChange change = kept.update(day.inputs(), rows);

            ActivityStream fresh(callbacks());
            std::vector<TableRow> written;
            fresh.update(day.inputs(), written);
            ASSERT_EQ(rows, written);
            ASSERT_EQ(kept.totalRowCount(), fresh.totalRowCount());
            ASSERT_EQ(change, ListChange::between(before, rows));
        }
        // The day did grow into what the comparison is about.
        EXPECT_GT(kept.totalRowCount(), 40u);
    }
}

} // namespace
} // namespace larkvale
