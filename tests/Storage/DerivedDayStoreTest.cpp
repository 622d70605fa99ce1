#include "Storage/DerivedDayStore.h"

#include "Core/JSONCoding.h"
#include "LogRows.h"
#include "ReportLog.h"
#include "Storage/DayFileName.h"
#include "Support/DerivedMinuteStoreContract.h"
#include "Support/FileSizeLimit.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using LogRows::berlin;
using LogRows::utc;
using Support::TemporaryDirectory;

DerivedMinute minuteAt(Date start, std::optional<std::string> app = "Xcode",
                       double intensity = 0.5) {
    return {
        start,
        Mode::typing,
        intensity,
        Purpose::build,
        std::move(app),
        12,
        MinuteSignals{.efficiency = 0.25, .efficiencyRelevance = 1, .distractedness = {}},
        MinuteMeters{.lockedIn = 0.75, .productivity = 0.5, .deepInThought = 0.125, .chaos = {}},
        14};
}

TEST(DayFileName, NamesTheDayOfTheInstantInTheCalendarsZone) {
    const struct {
        std::int64_t instant;
        const char* zone;
        const char* name;
    } cases[] = {
        {1709636400, "Europe/Berlin", "2024-03-05"},    // 5 March 2024, 12:00 local
        {1709679599, "Europe/Berlin", "2024-03-05"},    // 23:59:59 local
        {1709679600, "Europe/Berlin", "2024-03-06"},    // local midnight
        {1709679600, "America/New_York", "2024-03-05"}, // the same instant elsewhere
        {1709679600, "Asia/Tokyo", "2024-03-06"},       //
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFileName::name(utc(c.instant), Calendar(c.zone)), c.name)
            << c.instant << " in " << c.zone;
    }
}

// The ends of what a Date holds lie far beyond the years a day can be named in: they name
// the first and last day there is.
TEST(DayFileName, NamesTheFirstOrLastDayForInstantsBeyondTheCalendarsYears) {
    const struct {
        Date instant;
        const char* zone;
        const char* name;
    } cases[] = {
        {Date::min(), "UTC", "-9999-01-01"},
        {Date::min(), "Pacific/Kiritimati", "-9999-01-01"},
        {utc(-377705203200), "UTC", "-9999-01-01"},
        {utc(-377705203201), "UTC", "-9999-01-01"},
        {utc(253402300799), "UTC", "9999-12-31"},
        {utc(253402300799), "Pacific/Kiritimati", "9999-12-31"},
        {utc(253402300800), "America/Los_Angeles", "9999-12-31"},
        {utc(253402300800), "UTC", "9999-12-31"},
        {Date::max(), "Europe/Berlin", "9999-12-31"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFileName::name(c.instant, Calendar(c.zone)), c.name)
            << c.instant.time_since_epoch().count() << " in " << c.zone;
    }
}

TEST(DayFileName, ParsesThreeNumbersBackToTheStartOfTheirDay) {
    const Date march5 = utc(1709593200); // 2024-03-05 00:00 in Berlin
    const struct {
        const char* name;
        std::optional<Date> start;
    } cases[] = {
        {"2024-03-05", march5},
        {"2024--03--05", march5},
        {"-2024-03-05-", march5},
        {"+2024-+03-05", march5},
        {"2024-03-31", utc(1711839600)},   // the 23-hour day: clocks go forward at 02:00
        {"2024-10-27", utc(1729980000)},   // the 25-hour day
        {"0987-06-01", utc(-31007408008)}, // Berlin's local mean time then: +00:53:28
        {"9999-12-31", utc(253402210800)},
        {"2024-03", std::nullopt},
        {"2024-03-05-01", std::nullopt},
        {"2024-O3-05", std::nullopt},
        {"2024-03-5a", std::nullopt},
        {"2024- 3-05", std::nullopt},
        {"2024-+-05", std::nullopt},
        {"", std::nullopt},
        {"notes", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFileName::dayStart(c.name, berlin), c.start) << c.name;
    }
}

TEST(DayFileName, ADayWhoseMidnightDoesNotExistStartsAtItsFirstInstant) {
    // Santiago skips from 00:00 to 01:00 on 8 September 2024.
    const Calendar santiago("America/Santiago");
    const auto start = DayFileName::dayStart("2024-09-08", santiago);
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, santiago.startOfDay(*start + std::chrono::hours(12)));
    EXPECT_EQ(DayFileName::name(*start, santiago), "2024-09-08");
    EXPECT_EQ(DayFileName::name(*start - std::chrono::seconds(1), santiago), "2024-09-07");
}

class DerivedDayStoreTest : public ::testing::Test {
protected:
    TemporaryDirectory directory;
    ReportLog reports;
    DerivedDayStore store{directory.path(), berlin, reports.reporter()};
    const Date march5 = utc(1709593200);
    const fs::path march5File = directory / "derived" / "2024-03-05.json";
};

TEST_F(DerivedDayStoreTest, EachDayIsOneFileNamedAfterItsLocalDate) {
    EXPECT_TRUE(fs::is_directory(directory / "derived"));
    EXPECT_EQ(store.derivedDirectory(), directory / "derived");
    EXPECT_EQ(store.fileURL(march5 + std::chrono::hours(23)), march5File);

    store.save({minuteAt(march5), minuteAt(march5 + std::chrono::minutes(1), std::nullopt)},
               march5 + std::chrono::hours(20));
    EXPECT_EQ(TemporaryDirectory::contentsOf(march5File),
              TemporaryDirectory::contentsOf(fs::path(LARKVALE_TEST_FIXTURES) / "2024-03-05.json"));

    store.save({}, march5 - std::chrono::seconds(1));
    EXPECT_EQ(TemporaryDirectory::contentsOf(directory / "derived" / "2024-03-04.json"), "[]");
}

TEST_F(DerivedDayStoreTest, AFileThatDoesNotDecodeAsAWholeReadsAsAnEmptyDay) {
    store.save({minuteAt(march5)}, march5);
    const std::string good = TemporaryDirectory::contentsOf(march5File);
    for (const std::string& stored : {
             "[" + good.substr(1, good.size() - 2) + R"(,{"mode":"typing"}])",
             std::string("not json"),
             std::string(R"({"minuteStart":"2024-03-04T23:00:00Z"})"),
             std::string(),
         }) {
        TemporaryDirectory::put(march5File, stored);
        EXPECT_TRUE(store.minutes(march5).empty()) << stored;
        std::vector into{minuteAt(march5)};
        store.readMinutes(march5, into);
        EXPECT_TRUE(into.empty()) << stored;
    }
}

TEST_F(DerivedDayStoreTest, AMinuteThatCannotBeWrittenKeepsThePreviousFileAndIsReported) {
    const std::vector saved{minuteAt(march5)};
    store.save(saved, march5);
    const auto before = directory.snapshot();

    for (const double broken :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        store.save({minuteAt(march5), minuteAt(march5 + std::chrono::minutes(1), "Mail", broken)},
                   march5);
        EXPECT_EQ(directory.snapshot(), before) << "no partial file, no temporary left";
        EXPECT_EQ(store.minutes(march5), saved);
    }
    EXPECT_EQ(
        reports.names(),
        std::vector<std::string>{"DerivedDayStore: a day of derived minutes could not be encoded"});
    EXPECT_TRUE(reports.stackTraceOf(reports.names().front()).starts_with("2024-03-05.json: "));
}

TEST_F(DerivedDayStoreTest, AFailedWriteKeepsThePreviousDay) {
    const std::vector saved{minuteAt(march5)};
    store.save(saved, march5);
    {
        const Support::FileSizeLimit full(16);
        store.save({minuteAt(march5), minuteAt(march5 + std::chrono::minutes(1))}, march5);
    }
    EXPECT_EQ(store.minutes(march5), saved);
    EXPECT_EQ(fs::directory_iterator(directory / "derived")->path(), march5File);
    EXPECT_TRUE(reports.names().empty());
}

TEST_F(DerivedDayStoreTest, SavingADayAgainWritesExactlyWhatEncodingItWholeGives) {
    // Today is saved after every minute; only what changed is encoded again.
    const auto at = [&](int minute, std::optional<std::string> app = "Xcode") {
        return minuteAt(march5 + std::chrono::minutes(minute), std::move(app));
    };
    const Date march6 = march5 + std::chrono::days(1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* step;
        std::vector<DerivedMinute> minutes;
        Date day;
    } saves[] = {
        {"first", {at(0)}, march5},
        {"grown", {at(0), at(1), at(2, std::nullopt)}, march5},
        {"the first minute changed", {at(0, "Mail"), at(1), at(2, std::nullopt), at(3)}, march5},
        {"a middle minute changed", {at(0, "Mail"), at(1, "Mail"), at(2), at(3)}, march5},
        {"shorter", {at(0, "Mail"), at(1, "Mail")}, march5},
        {"another day between", {minuteAt(march6)}, march6},
        {"back again", {at(0, "Mail"), at(1, "Mail"), at(2)}, march5},
        {"not encodable", {at(0, "Mail"), at(1, "Mail"), minuteAt(march5, "X", nan)}, march5},
        {"after the failure", {at(0, "Mail"), at(1, "Mail"), at(2), at(3)}, march5},
        {"empty", {}, march5},
        {"from empty", {at(0), at(1)}, march5},
        {"after another hand wrote the file", {at(0), at(1), at(2)}, march5},
    };
    std::vector<DerivedMinute> stored;
    for (const auto& save : saves) {
        if (std::string(save.step) == "after another hand wrote the file") {
            TemporaryDirectory::put(march5File, "[]");
        }
        store.save(save.minutes, save.day);
        // A list that cannot be encoded leaves the file as it was.
        if (save.day == march5 && std::string(save.step) != "not encodable") {
            stored = save.minutes;
        }
        EXPECT_EQ(TemporaryDirectory::contentsOf(march5File),
                  JSONCoding::encodeArray<DerivedMinute>(stored))
            << save.step;
    }
}

TEST_F(DerivedDayStoreTest, RemovingDaysDeletesMatchingAndUnreadableDayFilesOnly) {
    const Date march6 = march5 + std::chrono::days(1);
    const Date march7 = march6 + std::chrono::days(1);
    store.save({minuteAt(march5, "Mail"), minuteAt(march5 + std::chrono::minutes(1), "Slack")},
               march5);
    store.save({minuteAt(march6, "Mail")}, march6);
    TemporaryDirectory::put(store.fileURL(march7), "[{");
    TemporaryDirectory::put(directory / "derived" / "notes.json", "[{");
    TemporaryDirectory::put(directory / "derived" / "2024-03-08.txt", "[{");

    store.removeDays([](std::span<const DerivedMinute> minutes) {
        return std::ranges::any_of(minutes, [](const auto& m) { return m.focusedApp == "Slack"; });
    });
    EXPECT_FALSE(fs::exists(march5File));
    EXPECT_FALSE(fs::exists(store.fileURL(march7)));
    EXPECT_EQ(store.minutes(march6), std::vector{minuteAt(march6, "Mail")});
    EXPECT_TRUE(fs::exists(directory / "derived" / "notes.json"));
    EXPECT_TRUE(fs::exists(directory / "derived" / "2024-03-08.txt"));
}

// The shared contract, on real files: every open() is a new store over the same directory.
struct DerivedDayStoreFactory {
    TemporaryDirectory directory;
    ReportLog reports;
    std::shared_ptr<DerivedDayStore> open(const Calendar& calendar) {
        return std::make_shared<DerivedDayStore>(directory.path(), calendar, reports.reporter());
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(DerivedDayStore, DerivedMinuteStoreContract,
                               ::testing::Types<DerivedDayStoreFactory>);

} // namespace
} // namespace larkvale
