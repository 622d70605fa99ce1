#include "Storage/SyncStateFile.h"

#include "StoragePrinters.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <thread>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

SyncState withIdentities(SyncState state, std::optional<std::uint64_t> events,
                         std::optional<std::uint64_t> minutes) {
    state.eventsFileIdentifier = events;
    state.minutesFileIdentifier = minutes;
    return state;
}

TEST(SyncStateFile, WithoutAFileEverythingIsZeroUntilTheFirstSavedUpdate) {
    const TemporaryDirectory directory;
    SyncStateFile file(directory.path());
    EXPECT_EQ(file.fileURL(), directory / "sync-state.json");
    EXPECT_EQ(file.load(), SyncState{});

    const auto unchanged = file.update([](SyncState&) { return false; });
    EXPECT_TRUE(unchanged.stored);
    EXPECT_FALSE(fs::exists(file.fileURL()));

    const auto advanced = file.update([](SyncState& state) {
        state.minutesCursor = 42;
        return true;
    });
    EXPECT_TRUE(advanced.stored);
    EXPECT_EQ(advanced.state, (SyncState{0, 42, 0, 0}));
    EXPECT_EQ(TemporaryDirectory::contentsOf(file.fileURL()),
              R"({"eventsCursor":0,"minutesCursor":42,"rewriteGeneration":0,)"
              R"("minutesRewriteGeneration":0})");
}

TEST(SyncStateFile, ReadsAnyKeyOrderDefaultsMissingKeysAndRejectsWrongKinds) {
    const struct {
        const char* stored;
        SyncState expected;
    } cases[] = {
        {R"({"eventsCursor":120})", {120, 0, 0, 0}},
        {R"({"minutesRewriteGeneration":-2,"rewriteGeneration":3,"minutesCursor":7})",
         {0, 7, 3, -2}},
        {R"({"eventsCursor":18446744073709551615,"minutesCursor":null,"other":"kept?"})",
         {18446744073709551615u, 0, 0, 0}},
        {R"({"eventsCursor":5,"eventsFileIdentifier":77})", withIdentities({5, 0, 0, 0}, 77, {})},
        // Keys of a later version, however deeply nested, are ignored.
        {R"({"later":{"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{}]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]},)"
         R"("eventsCursor":9})",
         {9, 0, 0, 0}},
        {R"({"eventsCursor":120,"minutesCursor":"7"})", {}},
        {R"({"eventsCursor":-1})", {}},
        {R"({"eventsCursor":1.5})", {}},
        {R"({"rewriteGeneration":18446744073709551615})", {}},
        {R"({"minutesFileIdentifier":-4})", {}},
        {"", {}},
        {"not json", {}},
        {"[1,2]", {}},
    };
    const TemporaryDirectory directory;
    const SyncStateFile file(directory.path());
    for (const auto& c : cases) {
        TemporaryDirectory::put(file.fileURL(), c.stored);
        EXPECT_EQ(file.load(), c.expected) << c.stored;
    }
}

TEST(SyncStateFile, SavingKeepsFileIdentitiesAndDropsUnknownKeys) {
    const TemporaryDirectory directory;
    SyncStateFile file(directory.path());
    TemporaryDirectory::put(file.fileURL(), R"({"rewriteGeneration":2,"legacy":true})");
    file.update([](SyncState& state) {
        state.minutesFileIdentifier = 9;
        return true;
    });
    EXPECT_EQ(TemporaryDirectory::contentsOf(file.fileURL()),
              R"({"eventsCursor":0,"minutesCursor":0,"rewriteGeneration":2,)"
              R"("minutesRewriteGeneration":0,"minutesFileIdentifier":9})");
    EXPECT_EQ(file.load(), withIdentities({0, 0, 2, 0}, {}, 9));
}

TEST(SyncStateFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const TemporaryDirectory directory;
    SyncStateFile file(directory.path());
    // A directory in the file's place cannot be replaced.
    fs::create_directories(file.fileURL() / "inside");

    EXPECT_FALSE(file.save(SyncState{1, 2, 3, 4}));
    const auto update = file.update([](SyncState& state) {
        state.eventsCursor = 10;
        return true;
    });
    EXPECT_FALSE(update.stored);
    EXPECT_EQ(update.state.eventsCursor, 10u);
    EXPECT_TRUE(fs::is_directory(file.fileURL() / "inside"));
}

TEST(SyncStateFile, AStagedChangeIsSeenAtOnceAndSavedWithTheNextSave) {
    const TemporaryDirectory directory;
    const auto stored = [&] { return SyncStateFile(directory.path()).load(); };
    SyncStateFile file(directory.path());
    ASSERT_TRUE(file.save(SyncState{1, 2, 3, 4}));
    const auto stageEvents = [&](std::uint64_t cursor) {
        file.stage([cursor](SyncState& state) { state.eventsCursor = cursor; });
    };

    // Saved on its own...
    stageEvents(10);
    EXPECT_EQ(file.load(), (SyncState{10, 2, 3, 4}));
    EXPECT_EQ(stored(), (SyncState{1, 2, 3, 4}));
    EXPECT_TRUE(file.saveStaged());
    EXPECT_EQ(stored(), (SyncState{10, 2, 3, 4}));

    // ...along with an update, which starts from it...
    stageEvents(20);
    const auto update = file.update([](SyncState& state) {
        state.minutesCursor += 1;
        return true;
    });
    EXPECT_EQ(update.state, (SyncState{20, 3, 3, 4}));
    EXPECT_EQ(stored(), (SyncState{20, 3, 3, 4}));

    // ...and, when it cannot be saved, kept for the next save or the end.
    stageEvents(30);
    const auto place = file.fileURL().string() + ".moved";
    fs::rename(file.fileURL(), place);
    fs::create_directories(file.fileURL() / "inside");
    EXPECT_FALSE(file.saveStaged());
    EXPECT_EQ(file.load(), (SyncState{30, 3, 3, 4}));
    fs::remove_all(file.fileURL());
    {
        SyncStateFile ending(directory.path());
        ending.stage([](SyncState& state) { state.minutesCursor = 40; });
    }
    EXPECT_EQ(stored(), (SyncState{0, 40, 0, 0}));
    EXPECT_TRUE(file.saveStaged());
    EXPECT_EQ(stored(), (SyncState{30, 3, 3, 4}));
}

TEST(SyncStateFile, ConcurrentUpdatesOfBothHalvesAreAllKept) {
    const TemporaryDirectory directory;
    SyncStateFile file(directory.path());
    constexpr int updates = 50;
    const auto advance = [&](SyncedLog log) {
        for (int i = 0; i < updates; ++i) {
            file.update([log](SyncState& state) {
                LogSyncState half = state.of(log);
                half.cursor += 1;
                half.generation += 2;
                state.set(log, half);
                return true;
            });
        }
    };
    std::thread events(advance, SyncedLog::events);
    std::thread minutes(advance, SyncedLog::minutes);
    events.join();
    minutes.join();

    EXPECT_EQ(file.load(), (SyncState{updates, updates, 2 * updates, 2 * updates}));
}

} // namespace
} // namespace larkvale
