// Today is derived again after every minute, keeping what an earlier derivation found: the
// result must be exactly a full derivation's, whatever arrived in between.

#include "Algorithm/IncrementalDerivation.h"

#include "Algorithm/DerivationPipeline.h"
#include "Core/IncrementalSessionLedger.h"
#include "Core/SessionLedger.h"
#include "DayBuilder.h"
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
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

using testing_support::DayShape;

class IncrementalDerivationTest : public ::testing::TestWithParam<DayShape> {};

TEST_P(IncrementalDerivationTest, GivesExactlyWhatAFullDerivationGivesAfterEveryArrival) {
    const DayShape& shape = GetParam();
    const DateInterval day = utcDay();
    PurposeTable table = testPurposeTable();
    const auto arrivals = testing_support::generatedDay(shape, day, shape.seed);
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
