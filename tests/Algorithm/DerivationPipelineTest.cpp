#include "Algorithm/DerivationPipeline.h"

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DayBoundaries.h"
#include "Algorithm/PurposeResolver.h"
#include "DayBuilder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using fixtures::DayBuilder;
using fixtures::quiet;
using fixtures::typing;
using std::nullopt;

Date utcInstant(int year, int month, int day, int hour = 0, int minute = 0) {
    return *Calendar::utc().date(
        {.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
}

TEST(DayBoundaries, DayIsTheCalendarsDayInterval) {
    const struct {
        std::string zone;
        Date containing;
        Date start;
        Seconds length;
    } cases[] = {
        {"UTC", utcInstant(2024, 6, 3, 17, 5), utcInstant(2024, 6, 3), std::chrono::hours(24)},
        {"Europe/Berlin", utcInstant(2024, 3, 31, 12), utcInstant(2024, 3, 30, 23),
         std::chrono::hours(23)},
        {"Europe/Berlin", utcInstant(2024, 10, 27, 12), utcInstant(2024, 10, 26, 22),
         std::chrono::hours(25)},
        // Midnight does not exist: the day starts at 01:00 local, 03:00 UTC.
        {"America/Sao_Paulo", utcInstant(2018, 11, 4, 15), utcInstant(2018, 11, 4, 3),
         std::chrono::hours(23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const auto day = DayBoundaries::day(c.containing, Calendar(c.zone));
        EXPECT_EQ(day.start, c.start);
        EXPECT_EQ(day.duration(), c.length);
    }
}

TEST(DayBoundaries, DaysNearTheClocksEndsNeverWrapAround) {
    // 2262 lay at the end of a clock counting nanoseconds.
    const auto late = DayBoundaries::day(utcInstant(2262, 4, 11, 23, 50), Calendar::utc());
    EXPECT_EQ(late.start, utcInstant(2262, 4, 11));
    EXPECT_EQ(late.end, utcInstant(2262, 4, 12));
    for (const Date date : {Date::max(), Date::max() - std::chrono::hours(1), Date::min(),
                            Date::min() + std::chrono::hours(1), utcInstant(9999, 12, 31, 23)}) {
        const auto day = DayBoundaries::day(date, Calendar("Europe/Berlin"));
        EXPECT_LE(day.start, date);
        EXPECT_LT(day.start, day.end);
    }
}

TEST(DerivationPipeline, DerivesEveryCompleteMinuteUpToNow) {
    const DayBuilder builder(fixtures::utcDay());
    const auto input = builder.input();
    const struct {
        std::string name;
        Date now;
        std::size_t count;
    } cases[] = {
        {"before the day", builder.at(-1), 0},
        {"under a minute in", builder.at(0, 0, 59.9), 0},
        {"one minute", builder.at(0, 1), 1},
        {"12:34:50: the minute 12:34 is not complete", builder.at(12, 34, 50), 754},
        {"after the day", builder.at(30), 1440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto derived = DerivationPipeline::derive(input, c.now);
        ASSERT_EQ(derived.size(), c.count);
        for (std::size_t i = 0; i < derived.size(); ++i) {
            EXPECT_EQ(derived[i].minuteStart, builder.at(0, static_cast<int>(i)));
            EXPECT_EQ(derived[i].algorithmVersion, AlgorithmVersion::current);
            // No rows at all: every minute absent, with nothing to score.
            EXPECT_EQ(derived[i].mode, Mode::absent);
            EXPECT_EQ(derived[i].purpose, Purpose::unknown);
            EXPECT_EQ(derived[i].signals, MinuteSignals::none);
            EXPECT_EQ(derived[i].meters, MinuteMeters::none);
        }
    }
    EXPECT_EQ(AlgorithmVersion::current, 14);
}

TEST(DerivationPipeline, MinutesWithoutRowsOrWithBlockedRowsOnlyHaveNoSample) {
    DayBuilder builder(fixtures::utcDay());
    const auto code = builder.session("Code", builder.at(9));
    const auto blocked = builder.session("Secret", builder.at(9, 1), nullopt, nullopt, true);
    const auto unknownSession = fixtures::numberedUuid(999);
    builder.rows(code, builder.at(9), 1, [](SessionMinute& row) { typing(row, 50, 20); });
    builder.rows(blocked, builder.at(9, 1), 1, [](SessionMinute& row) { typing(row, 50, 20); });
    builder.rows(unknownSession, builder.at(9, 2), 1,
                 [](SessionMinute& row) { typing(row, 50, 20); });
    // Rows outside the derived minutes are dropped.
    builder.rows(code, builder.at(-1), 1, [](SessionMinute& row) { typing(row, 50, 20); });
    builder.rows(code, builder.at(9, 10), 1, [](SessionMinute& row) { typing(row, 50, 20); });
    // So are a damaged row and session at the clock's far end: more ticks before the day than
    // the clock's integer holds.
    const Date longAgo = Date::min();
    builder.session("Code", longAgo);
    builder.rows(code, longAgo, 1, [](SessionMinute& row) { typing(row, 50, 20); });

    const auto inputs = DerivationPipeline::minuteInputs(builder.input(), builder.at(9, 5));
    ASSERT_EQ(inputs.size(), 545u);
    EXPECT_TRUE(inputs[540].sample.has_value());
    EXPECT_FALSE(inputs[540].isAbsent);
    EXPECT_EQ(inputs[540].sample->focusedApp, "Code");
    EXPECT_EQ(inputs[541].sample, nullopt); // blocked rows only
    EXPECT_TRUE(inputs[541].isAbsent);
    EXPECT_EQ(inputs[541].purposeWeights, PurposeResolver::unknownWeights());
    // A row of an unknown session is kept, without an application.
    ASSERT_TRUE(inputs[542].sample.has_value());
    EXPECT_EQ(inputs[542].sample->keyPresses, 50);
    EXPECT_EQ(inputs[542].sample->focusedApp, nullopt);
    EXPECT_EQ(inputs[543].sample, nullopt);
    EXPECT_TRUE(inputs[543].isAbsent);
    EXPECT_EQ(inputs[0].sample, nullopt);
}

TEST(DerivationPipeline, OfTwoSessionsWithOneIdentifierTheFirstStands) {
    DayBuilder builder(fixtures::utcDay());
    const auto code = builder.session("Code", builder.at(9));
    builder.rows(code, builder.at(9), 1, [](SessionMinute& row) { typing(row, 50, 20); });
    auto input = builder.input();
    const auto first = input.sessions.rows().front();
    auto blockedTwin = first;
    blockedTwin.fields = FocusFields();
    blockedTwin.isBlocked = true;

    input.sessions = std::vector{first, blockedTwin};
    const auto kept = DerivationPipeline::minuteInputs(input, builder.at(10));
    ASSERT_TRUE(kept[540].sample.has_value());
    EXPECT_EQ(kept[540].sample->focusedApp, "Code");

    input.sessions = std::vector{blockedTwin, first};
    const auto dropped = DerivationPipeline::minuteInputs(input, builder.at(10));
    EXPECT_EQ(dropped[540].sample, nullopt);
    EXPECT_TRUE(dropped[540].isAbsent);
}

struct Marked {
    EventKind kind;
    Date date;
};

std::vector<Event> eventsOf(const std::vector<Marked>& marks) {
    std::vector<Event> list;
    for (const auto& mark : marks) {
        list.emplace_back(Event::Fields{
            .id = Uuid::random(), .date = mark.date, .timezone = "UTC", .kind = mark.kind});
    }
    return list;
}

TEST(DerivationPipeline, PairedIntervalsTrackEachPairOnItsOwn) {
    const DayBuilder day(fixtures::utcDay());
    const auto at = [&](int h, int m = 0, double s = 0) { return day.at(h, m, s); };
    const Date end = at(18);
    const Date unmatchedStart = at(8, 13);
    const struct {
        std::string name;
        std::vector<Marked> events;
        std::vector<DateInterval> expected;
    } cases[] = {
        {"lock and unlock",
         {{EventKind::screenLocked, at(12)}, {EventKind::screenUnlocked, at(13)}},
         {{at(12), at(13)}}},
        {"a second lock keeps the first start",
         {{EventKind::screenLocked, at(12)},
          {EventKind::screenLocked, at(12, 30)},
          {EventKind::screenUnlocked, at(13)}},
         {{at(12), at(13)}}},
        {"a lock never unlocked runs to the end",
         {{EventKind::screenLocked, at(17)}},
         {{at(17), end}}},
        {"sleep from the day before starts at the day's start",
         {{EventKind::slept, at(-2)}, {EventKind::woke, at(7)}},
         {{at(0), at(7)}}},
        {"an unmatched closing event starts where it is told",
         {{EventKind::screenUnlocked, at(9, 0, 30)}},
         {{unmatchedStart, at(9, 0, 30)}}},
        {"pairs overlap freely",
         {{EventKind::screenLocked, at(10)},
          {EventKind::screensaverStarted, at(10, 5)},
          {EventKind::screenUnlocked, at(10, 30)},
          {EventKind::screensaverStopped, at(10, 40)}},
         {{at(10), at(10, 30)}, {at(10, 5), at(10, 40)}}},
        {"other kinds take no part",
         {{EventKind::sessionStart, at(10)}, {EventKind::audioInputStart, at(10, 1)}},
         {}},
        {"lock then unlock in one instant is empty",
         {{EventKind::screenLocked, at(12)}, {EventKind::screenUnlocked, at(12)}},
         {}},
        // Recorded order decides within one instant: the screen ended up locked.
        {"unlock then lock in one instant",
         {{EventKind::screenUnlocked, at(12)}, {EventKind::screenLocked, at(12)}},
         {{unmatchedStart, at(12)}, {at(12), end}}},
        {"stopped then started in one instant is empty",
         {{EventKind::stopped, at(12)}, {EventKind::started, at(12)}},
         {}},
        {"stopped and started",
         {{EventKind::stopped, at(12)}, {EventKind::started, at(13)}},
         {{at(12), at(13)}}},
        // The unlock was never recorded (a restart while locked): logging starting again
        // means the user is back.
        {"started closes every open stretch",
         {{EventKind::screenLocked, at(12)},
          {EventKind::displaySlept, at(12, 5)},
          {EventKind::started, at(14)},
          {EventKind::screenUnlocked, at(14, 30)}},
         {{unmatchedStart, at(14)},
          {at(12), at(14)},
          {at(12, 5), at(14)},
          {unmatchedStart, at(14, 30)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = eventsOf(c.events);
        const auto intervals = DerivationPipeline::pairedIntervals(
            list, DerivationPipeline::absenceEndByStart(), day.day(), end,
            [&](Date) { return unmatchedStart; });
        EXPECT_EQ(intervals, c.expected);
    }
}

std::vector<bool> absences(const std::vector<MinuteInput>& inputs, std::size_t from,
                           std::size_t count) {
    std::vector<bool> flags;
    for (std::size_t i = from; i < from + count; ++i) {
        flags.push_back(inputs[i].isAbsent);
    }
    return flags;
}

TEST(DerivationPipeline, AnUnmatchedClosingEventNeverMakesAMinuteWithRowsAbsent) {
    DayBuilder builder(fixtures::utcDay());
    const auto code = builder.session("Code", builder.at(8));
    builder.rows(code, builder.at(8), 13, [](SessionMinute& row) { typing(row, 50, 20); });
    builder.rows(code, builder.at(9), 3, [](SessionMinute& row) { typing(row, 50, 20); });
    // The started event lies past the midpoint of 09:00, which has rows.
    builder.event(EventKind::started, builder.at(9, 0, 45));
    const auto inputs = DerivationPipeline::minuteInputs(builder.input(), builder.at(10));
    EXPECT_EQ(absences(inputs, 8 * 60 + 11, 3), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(absences(inputs, 9 * 60, 3), (std::vector<bool>{false, false, false}));
}

TEST(DerivationPipeline, LoggingStartingAgainEndsAnAbsenceThatNeverClosed) {
    const DayBuilder day(fixtures::utcDay());
    const auto at = [&](int h, int m = 0, double s = 0) { return day.at(h, m, s); };
    const struct {
        std::string name;
        std::vector<Marked> events;
        // The minutes 11:59, 12:00, 12:30, 12:59, 13:00 and 17:59.
        std::vector<bool> absent;
    } cases[] = {
        {"a lock whose unlock a restart lost",
         {{EventKind::screenLocked, at(12, 0, 6)}, {EventKind::started, at(13, 0, 3)}},
         {false, true, true, true, false, false}},
        {"stopped then started in one second",
         {{EventKind::stopped, at(12)}, {EventKind::started, at(12)}},
         {false, false, false, false, false, false}},
        {"started then stopped in one second: logging did stop",
         {{EventKind::started, at(12)}, {EventKind::stopped, at(12)}},
         {false, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DayBuilder builder(fixtures::utcDay());
        const auto code = builder.session("Code", builder.at(11));
        builder.rows(code, builder.at(11), 7 * 60, [](SessionMinute& row) { typing(row, 50, 20); });
        auto input = builder.input();
        input.events = eventsOf(c.events);
        const auto inputs = DerivationPipeline::minuteInputs(input, builder.at(18));
        std::vector<bool> absent;
        for (int minute :
             {11 * 60 + 59, 12 * 60, 12 * 60 + 30, 12 * 60 + 59, 13 * 60, 17 * 60 + 59}) {
            absent.push_back(inputs[static_cast<std::size_t>(minute)].isAbsent);
        }
        EXPECT_EQ(absent, c.absent);
    }
}

TEST(DerivationPipeline, FocusSwitchesCountSessionsStartingInTheMinute) {
    DayBuilder builder(fixtures::utcDay());
    builder.session("Code", builder.at(9, 0, 5));
    builder.session("Safari", builder.at(9, 0, 5.5)); // the same whole second
    builder.session("Secret", builder.at(9, 0, 40), nullopt, nullopt, true);
    const auto late = builder.session("Pages", builder.at(9, 1, 59.9));
    // A session from before the day's start is no switch of the day.
    const auto overnight = builder.session("Code", builder.at(0, 0, -10));
    builder.rows(overnight, builder.at(0), 1);
    builder.rows(late, builder.at(9), 2, [](SessionMinute& row) { typing(row, 50, 20); });

    const auto inputs = DerivationPipeline::minuteInputs(builder.input(), builder.at(10));
    ASSERT_TRUE(inputs[540].sample && inputs[541].sample && inputs[0].sample);
    EXPECT_EQ(inputs[540].sample->focusSwitches, 3);
    EXPECT_EQ(inputs[540].sample->switchSeconds, 2);
    EXPECT_EQ(inputs[541].sample->focusSwitches, 1);
    EXPECT_EQ(inputs[541].sample->switchSeconds, 1);
    EXPECT_EQ(inputs[0].sample->focusSwitches, 0);
}

TEST(DerivationPipeline, QuietMinutesBecomeIdleAfterTheThreshold) {
    const auto run = [](const std::function<void(DayBuilder&, Uuid)>& dress,
                        const std::optional<std::string>& app = "Code",
                        std::int64_t threshold = 3) {
        DayBuilder builder(fixtures::utcDay());
        const auto session = builder.session(app, builder.at(9));
        builder.rows(session, builder.at(9), 6);
        dress(builder, session);
        const auto inputs =
            DerivationPipeline::minuteInputs(builder.input(threshold), builder.at(10));
        std::vector<std::pair<bool, std::int64_t>> idle;
        for (std::size_t i = 540; i < 546; ++i) {
            idle.emplace_back(inputs[i].isIdle,
                              inputs[i].sample ? inputs[i].sample->idleMinutes : -1);
        }
        return idle;
    };
    using Idle = std::vector<std::pair<bool, std::int64_t>>;
    const auto nothing = [](DayBuilder&, Uuid) {};
    EXPECT_EQ(run(nothing),
              (Idle{{false, 0}, {false, 0}, {false, 0}, {true, 1}, {true, 2}, {true, 3}}));
    EXPECT_EQ(run(nothing, "Code", 1),
              (Idle{{false, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}}));

    // Input in one minute starts the count again.
    EXPECT_EQ(run([](DayBuilder& builder, Uuid session) {
                  builder.rows(session, builder.at(9, 2), 1,
                               [](SessionMinute& row) { row.samplesWithInput = 1; });
              }),
              (Idle{{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}));
    // So does an absent minute, and a microphone in use.
    EXPECT_EQ(run([](DayBuilder& builder, Uuid) {
                  builder.event(EventKind::screenLocked, builder.at(9, 2));
                  builder.event(EventKind::screenUnlocked, builder.at(9, 3));
              }),
              (Idle{{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}));
    EXPECT_EQ(run([](DayBuilder& builder, Uuid) {
                  builder.media(MediaStream::audioInput, "Zoom", builder.at(9, 2, 59.9),
                                builder.at(9, 3));
              }),
              (Idle{{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}));

    // Half a minute of video of the focused application breaks the run, unless music.
    const auto video = [](DayBuilder& builder, Uuid session) {
        builder.rows(session, builder.at(9, 3), 1, [](SessionMinute& row) {
            quiet(row);
            row.mediaSampleCount = 4;
            row.samplesWithForegroundVideo = 2;
        });
    };
    EXPECT_EQ(run(video),
              (Idle{{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}));
    EXPECT_EQ(run(video, "Music"),
              (Idle{{false, 0}, {false, 0}, {false, 0}, {true, 1}, {true, 2}, {true, 3}}));
}

TEST(DerivationPipeline, PurposeWeightsComeFromTheHostAndTheApplication) {
    DayBuilder builder(fixtures::utcDay());
    const auto github = builder.session("Firefox", builder.at(9), builder.at(9, 1), "github.com");
    const auto code = builder.session("Code", builder.at(9, 1), builder.at(9, 2), "nowhere.test");
    const auto unknown = builder.session("Unlisted", builder.at(9, 2));
    builder.rows(github, builder.at(9), 1);
    builder.rows(code, builder.at(9, 1), 1);
    builder.rows(unknown, builder.at(9, 2), 1);
    const auto table = fixtures::testPurposeTable();
    const auto inputs = DerivationPipeline::minuteInputs(builder.input(), builder.at(10));
    EXPECT_EQ(inputs[540].purposeWeights,
              PurposeResolver::combined(PurposeWeights(*table.hostEntry("github.com")),
                                        PurposeWeights(*table.appEntry("Firefox"))));
    EXPECT_EQ(inputs[541].purposeWeights, PurposeWeights(*table.appEntry("Code")));
    EXPECT_EQ(inputs[542].purposeWeights, PurposeResolver::unknownWeights());
    EXPECT_EQ(inputs[543].purposeWeights, PurposeResolver::unknownWeights());
}

} // namespace
} // namespace larkvale

namespace larkvale {
namespace {

// A busy morning with everything the derivation reads: sessions of several applications
// (some blocked, some starting in the same second), rows with every kind of input, media
// sessions (some open), and presence events, some of them at the same instant.
DerivationInput busyMorning(const DayBuilder& day, std::mt19937& random) {
    DayBuilder builder(day.day());
    const auto pick = [&](int bound) {
        return static_cast<int>(random() % static_cast<unsigned>(bound));
    };
    const std::optional<std::string> apps[] = {"Code", "Pages", "Firefox",
                                               "Zoom", "Music", nullopt};
    const std::optional<std::string> hosts[] = {nullopt, "github.com", "www.youtube.com"};
    Date start = day.at(8);
    while (start < day.at(11, 30)) {
        const Date end = start + std::chrono::seconds(20 + pick(900));
        // One pick per statement: the order of a call's arguments differs between compilers.
        const auto app = apps[pick(6)];
        const bool blocked = pick(12) == 0;
        const auto host = app == "Firefox" ? hosts[pick(3)] : nullopt;
        const auto session = builder.session(app, start, end, host, blocked);
        const auto first = std::chrono::floor<std::chrono::minutes>(start - day.day().start);
        for (Date minute = day.day().start + first; minute < end;
             minute += std::chrono::minutes(1)) {
            builder.rows(session, minute, 1, [&](SessionMinute& row) {
                row.interactionSampleCount = 1 + pick(60);
                row.samplesWithInput = pick(2) == 0 ? 0 : pick(row.interactionSampleCount + 1);
                row.samplesWithKeyPresses = pick(row.samplesWithInput + 1);
                row.samplesWithPointerActions = pick(row.samplesWithInput + 1);
                row.keyPresses = pick(300);
                row.modifierPresses = pick(40);
                row.clicks = pick(30);
                row.scrollTicks = pick(400);
                row.mouseDistance = pick(8000) * 0.75;
                row.pasteboardChanges = pick(3);
                row.mediaSampleCount = pick(5);
                row.samplesWithForegroundVideo = pick(row.mediaSampleCount + 1);
            });
        }
        // Now and then the next session opens in the same second.
        start = pick(8) == 0 ? end : end + std::chrono::seconds(pick(200));
    }
    for (int i = 0; i < 12; ++i) {
        const auto stream = static_cast<MediaStream>(pick(3));
        const int second = pick(60);
        const Date from = day.at(8, pick(200), second);
        builder.media(stream, "Zoom", from,
                      pick(4) == 0 ? std::optional<Date>()
                                   : from + std::chrono::seconds(pick(1200)));
    }
    const EventKind kinds[] = {
        EventKind::screenLocked, EventKind::screenUnlocked, EventKind::displaySlept,
        EventKind::displayWoke,  EventKind::stopped,        EventKind::started,
        EventKind::sessionStart, EventKind::slept,          EventKind::woke};
    for (int i = 0; i < 30; ++i) {
        const int second = pick(60);
        const Date date = day.at(8, pick(220), second);
        builder.event(kinds[pick(9)], date);
        if (pick(3) == 0) {
            builder.event(kinds[pick(9)], date); // the same instant
        }
    }
    return builder.input();
}

template <class T> void shuffle(std::vector<T>& list, std::mt19937& random) {
    std::shuffle(list.begin(), list.end(), random);
}

// The rows cut into blocks of random sizes, as today's rows are shared.
template <class T> RowBlocks<T> inBlocks(const std::vector<T>& rows, std::mt19937& random) {
    std::vector<typename RowBlocks<T>::Block> blocks;
    for (std::size_t at = 0; at < rows.size();) {
        const std::size_t size = std::min<std::size_t>(random() % 200, rows.size() - at);
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(at);
        blocks.push_back(
            std::make_shared<const std::vector<T>>(from, from + static_cast<std::ptrdiff_t>(size)));
        at += size;
    }
    return RowBlocks<T>(std::move(blocks));
}

TEST(DerivationPipeline, TheSameRowsInAnyOrderAndBlocksGiveTheSameMinutes) {
    const DayBuilder day(fixtures::utcDay());
    std::mt19937 random(20240603);
    const auto input = busyMorning(day, random);
    const Date now = day.at(12, 30, 15);
    const auto expected = DerivationPipeline::derive(input, now);
    ASSERT_EQ(expected.size(), 12u * 60 + 30);
    std::set<Mode> seen;
    for (const auto& minute : expected) {
        seen.insert(minute.mode);
    }
    EXPECT_GE(seen.size(), 6u);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        auto shuffled = input;
        auto sessions = input.sessions.rows();
        shuffle(sessions, random);
        shuffled.sessions = inBlocks(sessions, random);
        auto rows = input.minutes.rows();
        shuffle(rows, random);
        shuffled.minutes = inBlocks(rows, random);
        auto mediaSessions = input.mediaSessions.rows();
        shuffle(mediaSessions, random);
        shuffled.mediaSessions = inBlocks(mediaSessions, random);
        // Events of one instant keep their recorded order; everything else moves.
        std::vector<std::vector<Event>> instants;
        for (const auto& event : input.events) {
            const auto same = std::ranges::find_if(
                instants, [&](const auto& group) { return group.front().date == event.date; });
            if (same == instants.end()) {
                instants.push_back({event});
            } else {
                same->push_back(event);
            }
        }
        shuffle(instants, random);
        std::vector<Event> events;
        for (const auto& group : instants) {
            events.insert(events.end(), group.begin(), group.end());
        }
        shuffled.events = inBlocks(events, random);
        EXPECT_EQ(DerivationPipeline::derive(shuffled, now), expected);
    }
}

} // namespace
} // namespace larkvale
