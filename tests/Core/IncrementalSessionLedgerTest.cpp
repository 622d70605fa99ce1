// Today's sessions are kept from one rebuild to the next: after every arrival they must be
// exactly what a rebuild from all rows gives, and the sessions said to be unchanged must be.

#include "Core/IncrementalSessionLedger.h"

#include "Core/SessionLedger.h"
#include "Support/SeededDraws.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace larkvale {
namespace {

const Date evening = dateFromUnixSeconds(1717264800); // 2024-06-01T18:00:00Z

struct LogShape {
    const char* name;
    int longestStepSeconds; // between successive rows; 0 makes equal dates
    int lateShare;          // of 10 rows, how many arrive up to 30 minutes late
    int oddShare;           // of 10 closings, how many are odd: missing, repeated, for others
    bool replaced;          // midway the rows are replaced by fewer (a new load)
    std::uint64_t seed;
};

void PrintTo(const LogShape& shape, std::ostream* out) {
    *out << shape.name;
}

using Draws = testing_support::SeededDraws;

Uuid numbered(std::uint32_t n) {
    Uuid::Bytes bytes{};
    bytes[12] = static_cast<std::uint8_t>(n >> 24);
    bytes[13] = static_cast<std::uint8_t>(n >> 16);
    bytes[14] = static_cast<std::uint8_t>(n >> 8);
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

struct Arrival {
    Date at;
    std::optional<Event> event;
    std::optional<SessionMinute> minute;
};

// Sessions opened and closed as a day's log holds them, with every irregularity the ledger
// has a rule for.
std::vector<Arrival> generatedLog(const LogShape& shape) {
    Draws draw(shape.seed);
    std::uint32_t ids = 0;
    std::vector<Arrival> arrivals;
    std::vector<Uuid> focus;
    std::vector<std::pair<Uuid, EventKind>> media;
    std::map<Uuid, Date> closedAt;
    const auto add = [&](Event::Fields fields) {
        if (fields.id == Uuid{}) {
            fields.id = numbered(++ids);
        }
        fields.timezone = "UTC";
        Event event(fields);
        // Read back from a log, a media start may name an empty application.
        if (draw.below(12) == 0 && isMediaStart(event.kind)) {
            event.app = "";
        }
        arrivals.push_back({event.date, event, std::nullopt});
        return event.id;
    };
    const auto recent = [&](const auto& list) {
        return list[list.size() - 1 -
                    draw.below(std::min<std::int64_t>(3, static_cast<std::int64_t>(list.size())))];
    };
    Date date = evening;
    for (int step = 0; step < 700; ++step) {
        date += std::chrono::seconds(draw.below(shape.longestStepSeconds + 1));
        const auto choice = draw.below(20);
        if (choice < 6 || focus.empty()) {
            if (!focus.empty() && !draw.chance(shape.oddShare)) {
                add({.date = date,
                     .kind = EventKind::sessionEnd,
                     .sessionIdentifier = focus.back(),
                     .endReason = SessionEndReason::focusChange});
                closedAt[focus.back()] = date;
            }
            // Now and then a start repeats an id (a row written twice).
            const bool repeated = !focus.empty() && draw.below(40) == 0;
            focus.push_back(
                add({.id = repeated ? recent(focus) : Uuid{},
                     .date = date,
                     .kind = EventKind::sessionStart,
                     .app = draw.chance(8) ? std::optional<std::string>("Code") : std::nullopt,
                     .title = "A window",
                     .startReason = draw.chance(5) ? std::optional(SessionStartReason::appSwitch)
                                                   : std::nullopt,
                     .isBlocked = draw.below(8) == 0}));
        } else if (choice < 12) {
            // A minute of a session: mostly the current one, now and then an older one, one
            // not started yet or one nobody started.
            Uuid session = focus.back();
            if (draw.below(8) == 0) {
                session = recent(focus);
            } else if (draw.below(20) == 0) {
                session = numbered(ids + 1 + static_cast<std::uint32_t>(draw.below(3)));
            }
            SessionMinute row(session, std::chrono::floor<std::chrono::minutes>(date), "UTC",
                              "device");
            row.interactionSampleCount = draw.below(75);
            arrivals.push_back({date + std::chrono::seconds(draw.below(60)), std::nullopt, row});
        } else if (choice < 13) {
            // Odd closings: again for an older session, earlier or at the same time as its
            // first, or for one nobody started.
            const Uuid closed = draw.chance(7) ? recent(focus) : numbered(50000 + ids);
            const auto first = closedAt.find(closed);
            add({.date = first != closedAt.end() && draw.chance(5)
                             ? first->second
                             : date - std::chrono::seconds(draw.below(3) * 20),
                 .kind = EventKind::sessionEnd,
                 .sessionIdentifier = closed,
                 .endReason = draw.chance(5) ? std::optional(SessionEndReason::screenLocked)
                                             : std::nullopt});
        } else if (choice < 14) {
            add({.date = date, .kind = draw.chance(5) ? EventKind::started : EventKind::stopped});
        } else if (choice < 16) {
            const EventKind kinds[] = {EventKind::audioOutputStart, EventKind::audioInputStart,
                                       EventKind::videoStart};
            const EventKind kind = kinds[draw.below(3)];
            media.emplace_back(
                add({.id = !media.empty() && draw.below(20) == 0 ? recent(media).first : Uuid{},
                     .date = date,
                     .kind = kind,
                     .app =
                         draw.below(10) == 0 ? std::nullopt : std::optional<std::string>("Music")}),
                kind);
        } else if (choice < 18 && !media.empty()) {
            // Mostly its own stream's stop; any stop naming it ends it.
            const auto [id, kind] = recent(media);
            const EventKind stops[] = {EventKind::audioOutputStop, EventKind::audioInputStop,
                                       EventKind::videoStop};
            add({.date = date - std::chrono::seconds(draw.below(2) * 30),
                 .kind = draw.chance(8) ? stopKind(*mediaStream(kind)) : stops[draw.below(3)],
                 .app = "Music",
                 .sessionIdentifier = id});
        } else {
            add({.date = date,
                 .kind = draw.chance(5) ? EventKind::screenLocked : EventKind::screenUnlocked});
        }
    }
    for (auto& arrival : arrivals) {
        if (draw.chance(shape.lateShare)) {
            arrival.at += std::chrono::seconds(draw.below(30 * 60));
        }
    }
    std::ranges::stable_sort(arrivals, {}, &Arrival::at);
    return arrivals;
}

class IncrementalSessionLedgerTest : public ::testing::TestWithParam<LogShape> {};

TEST_P(IncrementalSessionLedgerTest, GivesExactlyWhatARebuildGivesAfterEveryArrival) {
    const LogShape& shape = GetParam();
    const auto arrivals = generatedLog(shape);
    IncrementalSessionLedger ledger;
    std::vector<Event> events;
    std::vector<SessionMinute> rows;
    std::vector<FocusSession> focusBefore;
    std::vector<MediaSession> mediaBefore;
    std::size_t updates = 0;
    std::size_t sessionsSeen = 0;
    std::size_t sessionsEnded = 0;
    for (std::size_t next = 0; next < arrivals.size();) {
        // What arrived within a few seconds, taken in at once.
        const Date now = arrivals[next].at + std::chrono::seconds(next % 4 * 5);
        for (; next < arrivals.size() && arrivals[next].at <= now; ++next) {
            if (arrivals[next].event) {
                events.push_back(*arrivals[next].event);
            } else {
                rows.push_back(*arrivals[next].minute);
            }
        }
        // Fewer rows than before (a load of the logs): the ledger starts afresh.
        if (shape.replaced && updates == 200) {
            events.erase(events.begin(),
                         events.begin() + static_cast<std::ptrdiff_t>(events.size() / 3));
        }
        if (shape.replaced && updates == 300) {
            rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 3));
        }
        ledger.update(events, rows);
        const auto focus = SessionLedger::focusSessions(events, rows, now);
        const auto media = SessionLedger::mediaSessions(events, now);
        ASSERT_EQ(ledger.focusSessions(), focus) << "update " << updates;
        ASSERT_EQ(ledger.mediaSessions(), media) << "update " << updates;
        for (const auto& [from, before, after] :
             {std::tuple(ledger.focusChangedFrom(), focusBefore.size(), focus.size()),
              std::tuple(ledger.mediaChangedFrom(), mediaBefore.size(), media.size())}) {
            ASSERT_LE(from, std::min(before, after)) << "update " << updates;
        }
        ASSERT_TRUE(std::equal(
            focus.begin(), focus.begin() + static_cast<std::ptrdiff_t>(ledger.focusChangedFrom()),
            focusBefore.begin()))
            << "update " << updates;
        ASSERT_TRUE(std::equal(
            media.begin(), media.begin() + static_cast<std::ptrdiff_t>(ledger.mediaChangedFrom()),
            mediaBefore.begin()))
            << "update " << updates;
        sessionsSeen += focus.size();
        sessionsEnded += focus.size() - ledger.focusChangedFrom();
        focusBefore = focus;
        mediaBefore = media;
        ++updates;
    }
    EXPECT_GT(updates, 200U);
    // Most updates ended again only the last few sessions.
    EXPECT_LT(sessionsEnded * 4, sessionsSeen);
}

// A page's rows read from older parts of a log are taken before everything taken so far: the
// sessions are what a rebuild gives with those rows at the front of its input, equal dates
// and repeated closings included.
TEST_P(IncrementalSessionLedgerTest, RowsTakenBeforeTheRestCountAsEarlierInTheInput) {
    const LogShape& shape = GetParam();
    const auto arrivals = generatedLog(shape);
    Draws draw(shape.seed + 100);
    IncrementalSessionLedger ledger;
    std::deque<Event> events;
    std::vector<SessionMinute> rows;
    for (std::size_t next = 0, batch = 0; next < arrivals.size(); ++batch) {
        const bool before = draw.chance(5);
        const std::size_t end =
            std::min(arrivals.size(), next + 1 + static_cast<std::size_t>(draw.below(6)));
        std::vector<Event> taken;
        for (; next < end; ++next) {
            if (arrivals[next].event) {
                taken.push_back(*arrivals[next].event);
            } else {
                rows.push_back(*arrivals[next].minute);
                ledger.take(*arrivals[next].minute);
            }
        }
        // Taken before the rest one at a time, so each goes in front of the one before it.
        for (const Event& event : taken) {
            ledger.take(event, before ? IncrementalSessionLedger::Placement::before
                                      : IncrementalSessionLedger::Placement::after);
            if (before) {
                events.push_front(event);
            } else {
                events.push_back(event);
            }
        }
        ledger.settle();
        const std::vector<Event> input(events.begin(), events.end());
        const Date now = evening;
        ASSERT_EQ(ledger.focusSessions(), SessionLedger::focusSessions(input, rows, now))
            << "batch " << batch;
        ASSERT_EQ(ledger.mediaSessions(), SessionLedger::mediaSessions(input, now))
            << "batch " << batch;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedLogs, IncrementalSessionLedgerTest,
                         ::testing::Values(LogShape{"InOrder", 40, 0, 1, false, 1},
                                           LogShape{"EqualDatesAndOddClosings", 6, 0, 6, false, 2},
                                           LogShape{"LateRows", 40, 2, 3, false, 3},
                                           LogShape{"MostlyLateAndReplaced", 20, 6, 4, true, 4}),
                         [](const auto& shape) { return std::string(shape.param.name); });

} // namespace
} // namespace larkvale
