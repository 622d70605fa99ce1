#include "LogFiles.h"
#include "StoragePrinters.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

constexpr std::int64_t hourSeconds = 3600;
constexpr std::int64_t daySeconds = 24 * hourSeconds;

// A log appended while the clock jumped: set back two days, forward a week, back five
// hours (a zone change), back a year, then on from where it first was. Large enough that
// every read searches it by bisection.
template <class Log> class LogOrderTest : public ::testing::Test {
protected:
    using Row = typename Log::Row;

    struct Stretch {
        std::int64_t start;
        int count;
    };
    static constexpr Stretch stretches[] = {
        {0, 200},
        {-2 * daySeconds, 150},
        {7 * daySeconds, 100},
        {7 * daySeconds - 5 * hourSeconds, 100},
        {-365 * daySeconds, 50},
        {200 * 60, 100},
    };

    void SetUp() override {
        auto store = factory.open(256);
        for (const Stretch& stretch : stretches) {
            for (int i = 0; i < stretch.count; ++i) {
                const std::int64_t second = stretch.start + 60 * i;
                appended.push_back({static_cast<int>(appended.size()), second});
                store->append(Log::row(appended.back().first, second));
            }
        }
    }

    std::vector<int> expected(const DateInterval& interval) const {
        std::vector<int> labels;
        for (const auto& [label, second] : appended) {
            if (interval.contains(contract::at(second)) && kept(label)) {
                labels.push_back(label);
            }
        }
        return labels;
    }

    std::vector<DateInterval> intervals() const {
        std::vector<DateInterval> result;
        for (const Stretch& stretch : stretches) {
            result.push_back({contract::at(stretch.start), contract::at(stretch.start + 1800)});
            result.push_back({contract::at(stretch.start - daySeconds / 2),
                              contract::at(stretch.start + daySeconds / 2)});
        }
        std::mt19937 random(5);
        for (int i = 0; i < 40; ++i) {
            const std::int64_t start =
                -366 * daySeconds + static_cast<std::int64_t>(random() % (375 * daySeconds));
            result.push_back(
                {contract::at(start),
                 contract::at(start + static_cast<std::int64_t>(random() % (3 * daySeconds)))});
        }
        return result;
    }

    // Every interval read of a fresh instance (as after a restart) finds exactly its rows.
    void expectEveryIntervalExact() {
        auto store = factory.open(256);
        for (const DateInterval& interval : intervals()) {
            ASSERT_EQ(LogFileTesting::labels<Log>(Log::rows(*store, interval)), expected(interval))
                << "from " << unixSeconds(interval.start) << " to " << unixSeconds(interval.end);
        }
    }

    bool kept(int label) const { return !purged || label < 200 || label >= 350; }

    typename Log::Factory factory;
    StorageLayout layout{factory.directory.path()};
    std::vector<std::pair<int, std::int64_t>> appended;
    bool purged = false;
};

TYPED_TEST_SUITE(LogOrderTest, LogFileTesting::RowLogs, contract::LogNames);

TYPED_TEST(LogOrderTest, RowsFarOutOfTimeOrderAreFoundByEveryIntervalRead) {
    const fs::path orderFile = TypeParam::orderFile(this->layout);
    ASSERT_TRUE(fs::exists(orderFile)) << "noted as the rows were appended";
    ASSERT_GT(fs::file_size(TypeParam::file(this->layout)), 64u * 1024);
    this->expectEveryIntervalExact();
}

// A row whose date is written twice (a hand edit, a damaged line) is dated by the last one in
// every read: plain reads, the side file's notes and interval reads agree.
TYPED_TEST(LogOrderTest, ARowWithItsDateWrittenTwiceIsDatedByTheLastOneEverywhere) {
    const std::string member = std::string("\"") + TypeParam::dateKey + "\":";
    const auto dateText = [&](std::int64_t second) {
        const std::string line = *JSONLines::encodeLine(TypeParam::row(0, second));
        const std::size_t start = line.find(member) + member.size();
        return line.substr(start, line.find('"', start + 1) + 1 - start);
    };
    // After the last row, with a first date a year before its own.
    const std::int64_t second = this->appended.back().second + 60;
    std::string line = *JSONLines::encodeLine(TypeParam::row(999, second));
    line.insert(1, member + dateText(second - 365 * daySeconds) + ",");
    std::ofstream(TypeParam::file(this->layout), std::ios::app) << line;
    this->appended.push_back({999, second});

    auto store = this->factory.open(256);
    const DateInterval always{Date::min(), Date::max()};
    EXPECT_EQ(LogFileTesting::labels<TypeParam>(TypeParam::rows(*store, always)),
              this->expected(always));
    this->expectEveryIntervalExact();
}

TYPED_TEST(LogOrderTest, TheSideFileIsRebuiltFromTheLogWhenItIsMissingStaleOrWrong) {
    const fs::path orderFile = TypeParam::orderFile(this->layout);
    // What a read from scratch notes: every line of the log.
    fs::remove(orderFile);
    this->expectEveryIntervalExact();
    const std::string current = TemporaryDirectory::contentsOf(orderFile);
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"missing", ""},
        {"not JSON", "{\"runs\":"},
        {"another log's", R"({"identifier":1,"notedThrough":0,"mark":0,"runs":[]})"},
        // Right identity and place, but claims one run where there are several.
        {"wrong mark", current.substr(0, current.find("\"mark\":") + 7) + "1" +
                           current.substr(current.find(",\"runs\""))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents.empty()) {
            fs::remove(orderFile);
        } else {
            TemporaryDirectory::put(orderFile, c.contents);
        }
        this->expectEveryIntervalExact();
        EXPECT_EQ(TemporaryDirectory::contentsOf(orderFile), current) << "written anew";
    }

    // A side file saved before the last rows were appended still holds for what it noted;
    // the rest is read from the log.
    fs::remove(orderFile);
    {
        auto store = this->factory.open(256);
        store->append(TypeParam::row(1'000, 1));
    }
    const std::string earlier = TemporaryDirectory::contentsOf(orderFile);
    {
        auto store = this->factory.open(256);
        store->append(TypeParam::row(1'001, -3 * daySeconds));
        this->appended.push_back({1'000, 1});
        this->appended.push_back({1'001, -3 * daySeconds});
    }
    TemporaryDirectory::put(orderFile, earlier);
    this->expectEveryIntervalExact();
}

TYPED_TEST(LogOrderTest, ARewriteLeavesTheSideFileDescribingTheNewLog) {
    {
        auto store = this->factory.open(256);
        EXPECT_EQ(store->purge([](const auto& row) {
            const int label = TypeParam::label(row);
            return label >= 200 && label < 350;
        }),
                  RewriteOutcome::rewritten);
    }
    this->purged = true;
    this->expectEveryIntervalExact();
    const std::string written = TemporaryDirectory::contentsOf(TypeParam::orderFile(this->layout));
    fs::remove(TypeParam::orderFile(this->layout));
    this->expectEveryIntervalExact();
    EXPECT_EQ(TemporaryDirectory::contentsOf(TypeParam::orderFile(this->layout)), written)
        << "the same as rebuilt from the new log";
}

} // namespace
} // namespace larkvale
