// Today is derived again after every minute, keeping what an earlier derivation found: the
// result must be exactly a full derivation's, whatever arrived in between.

#include "Algorithm/IncrementalDerivation.h"

#include "Algorithm/DerivationPipeline.h"
#include "Core/IncrementalSessionLedger.h"
#include "Core/SessionLedger.h"
#include "DayBuilder.h"
#include "Support/SeededDraws.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// What a generated day holds besides focus sessions with their rows.
struct DayShape {
    const char* name;
    int longestFocusMinutes; // sessions last 1 to this many minutes
    bool media;              // music, calls (the microphone) and videos, some still playing
    bool absences;           // locks, sleeps, logging stopped, an unlock never locked
    bool blocked;            // some sessions match the blocklist
    int quietShare;          // of 10 minutes, how many have no input (idle runs)
    bool changesSettings;    // the idle threshold and the purpose table change midway
    int lateShare;           // of 10 rows, how many arrive up to 20 minutes late
    std::uint64_t seed;
};

void PrintTo(const DayShape& shape, std::ostream* out) {
    *out << shape.name;
}

using Draws = testing_support::SeededDraws;

// A row as the logs hold it, with the instant it reaches the coordinator.
struct Arrival {
    Date at;
    std::optional<Event> event;
    std::optional<SessionMinute> minute;
};

Event eventAt(std::uint32_t& ids, Date date, EventKind kind, Event::Fields fields = {}) {
    fields.id = fields.id == Uuid{} ? numberedUuid(++ids) : fields.id;
    fields.date = date;
    fields.timezone = "UTC";
    fields.kind = kind;
    return Event(fields);
}

// Active stretches from the evening before through midnight into the next day, so that a
// session runs over the day's start and rows arrive after its end.
std::vector<Arrival> generatedDay(const DayShape& shape, const DateInterval& day,
                                  std::uint64_t seed) {
    Draws draw(seed);
    std::uint32_t ids = 0;
    std::vector<Arrival> arrivals;
    const auto add = [&](Event event) { arrivals.push_back({event.date, event, std::nullopt}); };
    const std::string apps[] = {"Code", "Pages", "Firefox", "Zoom", "Music", "Terminal"};
    const std::string hosts[] = {"github.com", "youtube.com", "example.org"};
    const std::pair<Date, Date> stretches[] = {
        {day.start - minutes(50), day.start + minutes(35)},
        {day.start + hours(11), day.start + hours(12)},
        {day.end - minutes(45), day.end + minutes(10)},
    };
    for (const auto& [from, to] : stretches) {
        Date start = from + seconds(draw.below(60));
        while (start < to) {
            const Date end =
                std::min(to, start + seconds(20 + draw.below(60 * shape.longestFocusMinutes)));
            const auto& app = apps[draw.below(std::size(apps))];
            const bool isBlocked = shape.blocked && draw.below(6) == 0;
            Event::Fields opened{.app = isBlocked ? std::nullopt : std::optional(app),
                                 .title = "A window",
                                 .startReason = SessionStartReason::appSwitch,
                                 .isBlocked = isBlocked};
            if (app == "Firefox" && !isBlocked) {
                opened.urlHost = hosts[draw.below(std::size(hosts))];
            }
            const Event started = eventAt(ids, start, EventKind::sessionStart, opened);
            add(started);
            for (Date minute = day.start + std::chrono::floor<minutes>(start - day.start);
                 minute < end; minute += minutes(1)) {
                SessionMinute row(started.id, minute, "UTC", "device");
                if (draw.below(10) >= shape.quietShare) {
                    typing(row, 1 + draw.below(200), 1 + draw.below(59));
                    row.charactersAdded = draw.below(300);
                } else {
                    quiet(row);
                }
                if (shape.media) {
                    row.mediaSampleCount = 4;
                    row.samplesWithForegroundVideo = draw.below(5);
                    row.samplesWithForegroundAudio = draw.below(5);
                }
                // A minute's row arrives when the minute or the session ends.
                arrivals.push_back(
                    {std::min(minute + minutes(1), end) + seconds(1), std::nullopt, row});
            }
            add(eventAt(
                ids, end, EventKind::sessionEnd,
                {.sessionIdentifier = started.id, .endReason = SessionEndReason::focusChange}));
            if (shape.media && draw.below(5) == 0) {
                const EventKind kinds[][2] = {
                    {EventKind::audioOutputStart, EventKind::audioOutputStop},
                    {EventKind::audioInputStart, EventKind::audioInputStop},
                    {EventKind::videoStart, EventKind::videoStop}};
                const auto& kind = kinds[draw.below(3)];
                const Event media = eventAt(ids, start, kind[0], {.app = app});
                add(media);
                // Some play on past the end of the stretch: open at every "now".
                if (draw.below(3) != 0) {
                    add(eventAt(ids, end + minutes(draw.below(20)), kind[1],
                                {.app = app, .sessionIdentifier = media.id}));
                }
            }
            if (shape.absences && draw.below(6) == 0) {
                const EventKind pairs[][2] = {{EventKind::screenLocked, EventKind::screenUnlocked},
                                              {EventKind::slept, EventKind::woke},
                                              {EventKind::stopped, EventKind::started},
                                              {EventKind::displaySlept, EventKind::displayWoke}};
                const auto& pair = pairs[draw.below(4)];
                const Date at = end + seconds(draw.below(30));
                add(eventAt(ids, at, pair[0]));
                if (draw.below(4) != 0) {
                    add(eventAt(ids, at + seconds(30 + draw.below(400)), pair[1]));
                }
                if (draw.below(5) == 0) {
                    add(eventAt(ids, at + seconds(draw.below(100)), EventKind::screenUnlocked));
                }
                start = at + seconds(60 + draw.below(300));
                continue;
            }
            start = end;
        }
    }
    // Rows that come late (a load's rows, a slow writer) reach minutes derived before, and a
    // few rows name a session that starts later.
    std::vector<const Event*> starts;
    for (const auto& arrival : arrivals) {
        if (arrival.event && arrival.event->kind == EventKind::sessionStart) {
            starts.push_back(&*arrival.event);
        }
    }
    for (auto& arrival : arrivals) {
        if (shape.lateShare > 0 && arrival.minute && draw.below(30) == 0) {
            const auto later = std::ranges::find_if(starts, [&](const Event* start) {
                return start->date > arrival.minute->minuteStart + minutes(5);
            });
            if (later != starts.end()) {
                arrival.minute->sessionIdentifier = (*later)->id;
            }
        }
    }
    for (auto& arrival : arrivals) {
        if (draw.below(10) < shape.lateShare) {
            arrival.at += seconds(draw.below(20 * 60));
        }
    }
    std::ranges::stable_sort(arrivals, {}, &Arrival::at);
    return arrivals;
}

class IncrementalDerivationTest : public ::testing::TestWithParam<DayShape> {};

TEST_P(IncrementalDerivationTest, GivesExactlyWhatAFullDerivationGivesAfterEveryArrival) {
    const DayShape& shape = GetParam();
    const DateInterval day = utcDay();
    PurposeTable table = testPurposeTable();
    const auto arrivals = generatedDay(shape, day, shape.seed);
    IncrementalDerivation incremental;
    std::vector<Event> events;
    std::vector<SessionMinute> rows;
    std::size_t next = 0;
    std::size_t derivations = 0;
    std::size_t partial = 0;
    std::int64_t idleMinutes = 3;
    std::set<ContextMetric> disabledMetrics;
    std::vector<DerivedMinute> before;
    IncrementalSessionLedger ledger;
    std::size_t derivedRows = 0;
    while (next < arrivals.size()) {
        // Everything that arrived up to 90 s after the next arrival, as the coordinator
        // batches what came while it derived.
        const Date now = arrivals[next].at + seconds(next % 7 * 15);
        for (; next < arrivals.size() && arrivals[next].at <= now; ++next) {
            if (arrivals[next].event) {
                events.push_back(*arrivals[next].event);
            } else {
                rows.push_back(*arrivals[next].minute);
            }
        }
        if (now < day.start) {
            continue;
        }
        if (shape.changesSettings && derivations == 40) {
            idleMinutes = 1;
            table = table.overlaid(
                PurposeTable({{"Terminal", PurposeEntry::only(Purpose::write, false)}}, {}));
            disabledMetrics = {ContextMetric::keyPresses};
        }
        const DerivationInput input{day,         SessionLedger::focusSessions(events, rows, now),
                                    rows,        SessionLedger::mediaSessions(events, now),
                                    events,      table,
                                    idleMinutes, disabledMetrics};
        // Told what stayed as before, as the coordinator tells it: its rows only grow, and its
        // kept sessions say from where they changed.
        const std::size_t rowsBefore = derivedRows;
        ledger.update(events, rows);
        ASSERT_EQ(ledger.focusSessions(), input.sessions);
        ASSERT_EQ(ledger.mediaSessions(), input.mediaSessions);
        const auto kept = incremental.derive(
            input, now, {rowsBefore, ledger.focusChangedFrom(), ledger.mediaChangedFrom()});
        derivedRows = rows.size();
        ASSERT_EQ(kept, DerivationPipeline::derive(input, now))
            << "derivation " << derivations << " at " << unixSeconds(now);
        // The minutes it says are as before are.
        const auto same = static_cast<std::ptrdiff_t>(incremental.lastSameBefore());
        ASSERT_LE(incremental.lastSameBefore(), std::min(kept.size(), before.size()));
        ASSERT_TRUE(std::equal(kept.begin(), kept.begin() + same, before.begin()))
            << "derivation " << derivations;
        before = kept;
        ++derivations;
        partial += incremental.lastChangedAt() > 0 ? 1 : 0;
    }
    // The day was derived often, and most derivations started past the day's first minute.
    EXPECT_GT(derivations, 100U);
    EXPECT_GT(partial * 2, derivations);
}

// Rows after those said to stay were replaced, not appended (counters cleared, rows dropped):
// their minutes and the replaced rows' minutes are derived again, the minutes before kept.
TEST(IncrementalDerivation, RowsReplacedAfterThoseSaidToStayAreDerivedAgain) {
    const DateInterval day = utcDay();
    std::vector<Event> events;
    std::vector<SessionMinute> rows;
    for (const Arrival& arrival :
         generatedDay({"Plain", 4, false, false, false, 2, false, 0, 1}, day, 1)) {
        if (arrival.event) {
            events.push_back(*arrival.event);
        } else {
            rows.push_back(*arrival.minute);
        }
    }
    const Date now = day.end;
    const auto inputWith = [&](const std::vector<SessionMinute>& held) {
        return DerivationInput{day,    SessionLedger::focusSessions(events, held, now),
                               held,   SessionLedger::mediaSessions(events, now),
                               events, testPurposeTable(),
                               3,      {}};
    };
    const std::size_t stay = rows.size() * 2 / 3;
    struct Replacement {
        const char* name;
        void (*replace)(std::vector<SessionMinute>&, std::size_t stay);
    };
    const Replacement replacements[] = {
        {"counters cleared",
         [](std::vector<SessionMinute>& held, std::size_t from) {
             for (std::size_t i = from; i < held.size(); ++i) {
                 held[i] = held[i].countsOnly();
             }
         }},
        {"a row dropped",
         [](std::vector<SessionMinute>& held, std::size_t from) {
             held.erase(held.begin() + static_cast<std::ptrdiff_t>(from));
         }},
        {"the last rows dropped",
         [](std::vector<SessionMinute>& held, std::size_t from) {
             held.erase(held.begin() + static_cast<std::ptrdiff_t>(from), held.end());
         }},
    };
    for (const auto& [name, replace] : replacements) {
        IncrementalDerivation incremental;
        const DerivationInput before = inputWith(rows);
        incremental.derive(before, now);
        std::vector<SessionMinute> replaced = rows;
        replace(replaced, stay);
        const DerivationInput after = inputWith(replaced);
        const auto& kept = incremental.derive(after, now, {stay, 0, 0});
        EXPECT_EQ(kept, DerivationPipeline::derive(after, now)) << name;
        EXPECT_GT(incremental.lastChangedAt(), 0U) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedDays, IncrementalDerivationTest,
    ::testing::Values(DayShape{"Plain", 4, false, false, false, 2, false, 0, 1},
                      DayShape{"ShortFocusWithMedia", 1, true, false, false, 3, false, 0, 2},
                      DayShape{"AbsencesAndBlocked", 3, false, true, true, 3, false, 0, 3},
                      DayShape{"IdleRunsAndASettingsChange", 6, true, true, false, 8, true, 0, 4},
                      DayShape{"LateRowsOfEveryKind", 3, true, true, true, 4, false, 3, 5}),
    [](const auto& shape) { return std::string(shape.param.name); });

} // namespace
} // namespace larkvale
