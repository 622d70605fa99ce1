#include "Pages/PastDayReading.h"

#include "Collection/PastDay/Testing/StaticApplicationWorkspace.h"
#include "PagesFixtures.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace larkvale {
namespace {

using namespace pages_fixtures;

// The display on for the window's second hour, and no switch history; or a source that
// breaks.
class Sources final : public PastDaySources {
public:
    explicit Sources(bool fails) : fails_(fails) {}

    std::vector<PowerLogEvent> powerEvents(const DateInterval& window) const override {
        failIfAsked();
        return {{seconds(window.start, 3600), PowerLogEvent::DisplayOn{}},
                {seconds(window.start, 7200), PowerLogEvent::DisplayOff{}}};
    }
    std::vector<std::filesystem::path>
    recentlyUsedApplications(const DateInterval&) const override {
        return {};
    }
    bool canReadFrontmostChanges() const override {
        failIfAsked();
        return false;
    }
    std::optional<std::vector<FrontmostRow>> frontmostRows(const DateInterval&) const override {
        return std::nullopt;
    }

private:
    void failIfAsked() const {
        if (fails_) {
            throw std::runtime_error("source broke");
        }
    }

    bool fails_;
};

TEST(PastDayReading, ReadsRunInTheBackgroundAndAnswerOnTheMainQueue) {
    const DateInterval window{at(2025, 6, 10, 14, 7), at(2025, 6, 11, 14, 7)};
    const StaticApplicationWorkspace workspace;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a source throws" : "the sources answer");
        const Sources sources(fails);
        ManualClock clock;
        ManualMainQueue mainQueue(clock);
        ThreadBackgroundTasks tasks;
        BackgroundPastDayReading reading(
            std::make_shared<const PastDayReader>(sources, workspace, OwnApplication{"a", "a"}),
            tasks, mainQueue);

        std::optional<PastDayHistory> history;
        std::optional<std::optional<std::vector<FrontmostChange>>> changes;
        reading.readFrontmostChanges(window, [&](auto read) { changes = std::move(read); });
        reading.readSystemHistory(window, [&](PastDayHistory read) { history = std::move(read); });
        tasks.waitUntilIdle();
        EXPECT_FALSE(history);
        EXPECT_FALSE(changes);

        mainQueue.runPending();
        ASSERT_TRUE(history);
        EXPECT_EQ(history->window, window);
        const std::vector<DateInterval> awake{
            {seconds(window.start, 3600), seconds(window.start, 7200)}};
        EXPECT_EQ(history->displayOnIntervals, fails ? std::vector<DateInterval>{} : awake);
        // Either way the page hears that no switches could be read.
        ASSERT_TRUE(changes);
        EXPECT_FALSE(*changes);
    }
}

} // namespace
} // namespace larkvale
