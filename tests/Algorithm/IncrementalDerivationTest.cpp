// Today is derived again after every minute, keeping what an earlier derivation found: the
// result must be exactly a full derivation's, whatever arrived in between.

#include "Algorithm/IncrementalDerivation.h"

#include "Algorithm/DerivationPipeline.h"
#include "Core/IncrementalSessionLedger.h"
#include "Core/SessionLedger.h"
#include "DayBuilder.h"
#include "Platform/SharedRows.h"
#include "Support/GeneratedDay.h"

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

using testing_support::DayShape;

class IncrementalDerivationTest : public ::testing::TestWithParam<DayShape> {};

TEST_P(IncrementalDerivationTest, GivesExactlyWhatAFullDerivationGivesAfterEveryArrival) {
    const DayShape& shape = GetParam();
    const DateInterval day = utcDay();
    PurposeTable table = testPurposeTable();
    const auto arrivals = testing_support::generatedDay(shape, day, shape.seed);
    IncrementalDerivation incremental;
    // Kept in shared blocks, as the coordinator keeps today's rows.
    SharedRows<Event> events;
    SharedRows<SessionMinute> rows;
    std::size_t next = 0;
    std::size_t derivations = 0;
    std::size_t partial = 0;
    std::int64_t idleMinutes = 3;
    std::set<ContextMetric> disabledMetrics;
    std::vector<DerivedMinute> before;
    IncrementalSessionLedger ledger;
    std::size_t derivedRows = 0;
    std::size_t derivedEvents = 0;
    while (next < arrivals.size()) {
        // Everything that arrived up to 90 s after the next arrival, as the coordinator
        // batches what came while it derived.
        const Date now = arrivals[next].at + std::chrono::seconds(next % 7 * 15);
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
        const auto eventList = events.rows();
        const auto rowList = rows.rows();
        const DerivationInput input{day,
                                    SessionLedger::focusSessions(eventList, rowList, now),
                                    rows.snapshot(),
                                    SessionLedger::mediaSessions(eventList, now),
                                    events.snapshot(),
                                    table,
                                    idleMinutes,
                                    disabledMetrics};
        // Told what stayed as before, as the coordinator tells it: its rows only grow, and its
        // kept sessions say from where they changed.
        const std::size_t rowsBefore = derivedRows;
        const std::size_t eventsBefore = derivedEvents;
        ledger.update(input.events, input.minutes);
        ASSERT_EQ(ledger.focusSessions(), input.sessions.rows());
        ASSERT_EQ(ledger.mediaSessions(), input.mediaSessions.rows());
        const auto kept = incremental.derive(
            input, now,
            {rowsBefore, ledger.focusChangedFrom(), ledger.mediaChangedFrom(), eventsBefore});
        derivedRows = rows.size();
        derivedEvents = events.size();
        // The whole day derived from the same rows, each list in one piece.
        DerivationInput whole = input;
        whole.events = eventList;
        whole.minutes = rowList;
        ASSERT_EQ(kept, DerivationPipeline::derive(whole, now))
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
    for (const testing_support::Arrival& arrival :
         testing_support::generatedDay({"Plain", 4, 0, false, false, 2, false, 0, 1}, day, 1)) {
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
    ::testing::Values(DayShape{"Plain", 4, 0, false, false, 2, false, 0, 1},
                      DayShape{"ShortFocusWithMedia", 1, 2, false, false, 3, false, 0, 2},
                      DayShape{"AbsencesAndBlocked", 3, 0, true, true, 3, false, 0, 3},
                      DayShape{"IdleRunsAndASettingsChange", 6, 2, true, false, 8, true, 0, 4},
                      DayShape{"LateRowsOfEveryKind", 3, 2, true, true, 4, false, 3, 5}),
    [](const auto& shape) { return std::string(shape.param.name); });

} // namespace
} // namespace larkvale
