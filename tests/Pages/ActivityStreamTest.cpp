// The stream kept from one update to the next against the stream written from scratch, over
// a generated day: live events, late ones, ends that close earlier sessions, pages of older
// events and their minutes, minutes arriving, filters and search changing, the permission
// coming and going, the logs read anew. The change each update publishes must turn the rows
// before into the rows after, and only a restart may ask for all rows again.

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

    // What arrived since the last update; afterwards it counts as taken.
    ActivityStream::Additions additions() {
        ActivityStream::Additions additions{
            .newer = std::span<const Event>(recorded_).subspan(recordedTaken_),
            .older = std::span<const Event>(read_).subspan(readTaken_),
            .olderMinutes =
                std::span<const SessionMinute>(stored_).first(stored_.size() - storedTaken_),
            .minutes = std::span<const SessionMinute>(today_).subspan(todayTaken_)};
        recordedTaken_ = recorded_.size();
        readTaken_ = read_.size();
        storedTaken_ = stored_.size();
        todayTaken_ = today_.size();
        return additions;
    }

    // Everything, as a stream made now gets it.
    ActivityStream::Additions everything() const {
        return {.newer = recorded_, .older = read_, .olderMinutes = stored_, .minutes = today_};
    }

    ActivityStream::View view() const {
        return {.now = now_,
                .filters = filters_,
                .locale = locale_,
                .isAccessibilityTrusted = trusted_};
    }

    // The logs were read anew: a kept stream restarts and takes everything again.
    bool takeRestart() {
        if (!restarts_) {
            return false;
        }
        restarts_ = false;
        recordedTaken_ = 0;
        readTaken_ = 0;
        storedTaken_ = 0;
        todayTaken_ = 0;
        return true;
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

    void live(Event event) { recorded_.push_back(std::move(event)); }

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

    // A minute of a session arrives, or the logs are read anew with other counts in one.
    void minute() {
        if (sessionIds_.empty()) {
            return;
        }
        if (!today_.empty() && pick(0, 4) == 0) {
            today_[pick(0, today_.size() - 1)].keyPresses += 7;
            restarts_ = true;
            return;
        }
        today_.push_back(minuteOf(sessionIds_[pick(0, sessionIds_.size() - 1)],
                                  seconds(now_, -60.0 * static_cast<double>(pick(0, 30)))));
    }

    SessionMinute minuteOf(const Uuid& session, Date start) {
        SessionMinute added(session, start, "America/New_York", "device");
        added.interactionSampleCount = 60;
        added.samplesWithInput = static_cast<std::int64_t>(pick(0, 60));
        added.keyPresses = static_cast<std::int64_t>(pick(0, 300));
        added.clicks = static_cast<std::int64_t>(pick(0, 3));
        return added;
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

    // Read from the log: older than everything loaded, at the back, with the minutes of
    // their days, which go in front of the minutes already read.
    void olderPage() {
        Date date = seconds(earliest_, ago(60, 600));
        earliest_ = date;
        std::vector<SessionMinute> minutes;
        for (std::size_t i = 0; i < pick(1, 6); ++i) {
            Event event = sessionStart(date);
            if (pick(0, 1) == 0) {
                minutes.push_back(minuteOf(event.id, date));
            }
            read_.push_back(std::move(event));
            date = seconds(date, ago(0, 120));
            earliest_ = date;
        }
        stored_.insert(stored_.begin(), minutes.begin(), minutes.end());
    }

    std::mt19937 random_;
    std::uint16_t made_ = 0;
    Date now_ = at(2025, 6, 10, 12);
    Date earliest_ = at(2025, 6, 10, 8);
    // Recorded in this order; read from the log newest first.
    std::vector<Event> recorded_;
    std::vector<Event> read_;
    std::vector<Uuid> sessionIds_;
    std::vector<Uuid> mediaIds_;
    // Minutes of earlier days (read with older pages: new ones go in front), and today's.
    std::vector<SessionMinute> stored_;
    std::vector<SessionMinute> today_;
    std::size_t recordedTaken_ = 0;
    std::size_t readTaken_ = 0;
    std::size_t storedTaken_ = 0;
    std::size_t todayTaken_ = 0;
    bool restarts_ = false;
    ActivityFilters filters_ = ActivityFilters::standard();
    Locale locale_{"en_US"};
    bool trusted_ = false;
};

TEST(ActivityStream, KeptRowsEqualRowsWrittenFromScratchAfterEveryStep) {
    for (const unsigned seed : {7u, 1234u, 99u}) {
        SCOPED_TRACE(seed);
        GeneratedDay day(seed);
        ActivityStream kept(callbacks());
        std::vector<TableRow> rows;
        std::size_t edited = 0;
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(step);
            day.step();
            const bool restarts = day.takeRestart();
            if (restarts) {
                kept.restart();
            }
            const std::vector<TableRow> before = rows;
            const ListChange change = kept.update(day.additions(), day.view(), rows);

            ActivityStream fresh(callbacks());
            std::vector<TableRow> written;
            fresh.update(day.everything(), day.view(), written);
            ASSERT_EQ(rows, written);
            ASSERT_EQ(kept.totalRowCount(), fresh.totalRowCount());

            // The change turns the rows before into these; only a restart asks for all again.
            if (change.kind == ListChange::Kind::reset) {
                ASSERT_TRUE(restarts);
                continue;
            }
            std::vector<TableRow> replayed = before;
            applyListEdits(
                replayed, change.steps(), [&](std::size_t at) { return rows.at(at); },
                [&](TableRow& row, std::size_t at) { row = rows.at(at); }, [](TableRow&&) {});
            ASSERT_EQ(replayed, rows);
            edited += change.kind == ListChange::Kind::edited ? 1 : 0;
        }
        // The day did grow into what the comparison is about.
        EXPECT_GT(kept.totalRowCount(), 60u);
        EXPECT_GT(edited, 20u);
    }
}

} // namespace
} // namespace larkvale
