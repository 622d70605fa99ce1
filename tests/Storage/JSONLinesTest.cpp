#include "Storage/JSONLines.h"

#include "LineTransforms.h"
#include "Platform/Iso8601.h"
#include "Storage/LogRewriter.h"
#include "Support/FileMode.h"
#include "Support/TemporaryDirectory.h"

#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

// A row as the logs keep them: dated, with a double that may not be encodable.
struct Row {
    std::int64_t number = 0;
    Date date;
    double value = 0;

    void encode(JsonWriter& writer) const {
        writer.beginObject().field("number", number);
        JSONCoding::writeDate(writer, "date", date);
        writer.field("value", value).endObject();
    }
    static Row decode(const boost::json::object& object) {
        return {Json::requiredInt64(object, "number"), JSONCoding::requiredDate(object, "date"),
                Json::optionalDouble(object, "value").value_or(0)};
    }
    bool operator==(const Row&) const = default;
};

Date nthMinute(int n) {
    return dateFromUnixSeconds(1'700'000'000 + 60.0 * n);
}

Row rowAt(int n) {
    return {n, nthMinute(n), 0.5};
}

std::string lineOf(const Row& row) {
    return *JSONLines::encodeLine(row);
}

std::vector<std::int64_t> numbersOf(const std::vector<Row>& rows) {
    std::vector<std::int64_t> numbers;
    for (const Row& row : rows) {
        numbers.push_back(row.number);
    }
    return numbers;
}

std::vector<std::string> rewriteLeftovers(const TemporaryDirectory& directory) {
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(directory.path())) {
        if (entry.path().filename().string().find(".rewrite-") != std::string::npos) {
            leftovers.push_back(entry.path().filename().string());
        }
    }
    return leftovers;
}

TEST(JSONLines, LinesEncodeAsOneObjectAndALineFeed) {
    EXPECT_EQ(lineOf(rowAt(1)), R"({"number":1,"date":"2023-11-14T22:14:20Z","value":0.5})"
                                "\n");
    EXPECT_EQ(JSONLines::decodeLine<Row>(R"({"number":1,"date":"2023-11-14T22:14:20Z"})"),
              (Row{1, nthMinute(1), 0}));
    EXPECT_EQ(JSONLines::encodeLine(Row{2, nthMinute(2), std::nan("")}), std::nullopt);
    for (const char* unreadable : {"{\"number\":1", "{\"number\":\"1\",\"date\":\"x\"}", "[]"}) {
        EXPECT_EQ(JSONLines::decodeLine<Row>(unreadable), std::nullopt) << unreadable;
    }
}

// The date found without decoding is the one decoding gives, or none.
TEST(JSONLines, DateMemberIsTheLastTopLevelMemberAsInDecoding) {
    const auto ten = Iso8601::parse("2024-03-05T10:00:00Z");
    const auto eleven = Iso8601::parse("2024-03-05T11:00:00Z");
    const struct {
        const char* line;
        std::optional<Date> date;
    } cases[] = {
        {R"({"date":"2024-03-05T10:00:00Z","n":1})", ten},
        {R"({"date":"2024-03-05T10:00:00Z","n":1,"date":"2024-03-05T11:00:00Z"})", eleven},
        {R"( { "date" : "2024-03-05T10:00:00Z" } )", ten},
        // Members of nested values, and texts that look like members, are not the row's.
        {R"({"x":{"date":"2024-03-05T11:00:00Z"},"date":"2024-03-05T10:00:00Z"})", ten},
        {R"({"date":"2024-03-05T10:00:00Z","x":[{"date":"2024-03-05T11:00:00Z"}]})", ten},
        {R"({"t":"\",\"date\":\"2024-03-05T11:00:00Z\"","date":"2024-03-05T10:00:00Z"})", ten},
        {R"({"x":{"date":"2024-03-05T11:00:00Z"}})", std::nullopt},
        // Where the last member is no plain text, or a key has an escape, decoding decides.
        {R"({"date":"2024-03-05T10:00:00Z","date":null})", std::nullopt},
        {R"({"date":"2024-03-05T10:00:00Z","date":"2024-03-05T11:00:00\u005a"})", std::nullopt},
        {R"({"date":"2024-03-05T10:00:00Z","dat\u0065":"2024-03-05T11:00:00Z"})", std::nullopt},
        {R"({"date":"2024-03-05T10:00:00Z")", std::nullopt},
        {R"(["date","2024-03-05T10:00:00Z"])", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONLines::dateMember(c.line, "date"), c.date) << c.line;
        if (c.date) {
            EXPECT_EQ(JSONCoding::requiredDate(Json::object(Json::parse(c.line)), "date"), *c.date)
                << c.line;
        }
    }
}

TEST(JSONLines, AppendCreatesTheFileAndNeverJoinsATornLine) {
    const Support::Umask umask(022);
    const TemporaryDirectory directory;
    const fs::path log = directory / "log.jsonl";

    JSONLines::appendLine("A\n", log);
    EXPECT_EQ(Support::modeOf(log), 0644u);
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), "A\n");

    // A crash cut the next append short; the row after it must stay a line of its own.
    TemporaryDirectory::put(log, "A\n{\"torn");
    JSONLines::appendLine("B\n", log);
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), "A\n{\"torn\nB\n");

    JSONLines::appendLine("C\n", directory / "missing" / "log.jsonl");
    EXPECT_FALSE(fs::exists(directory / "missing"));
}

TEST(JSONLines, RepairEndsOnlyATornFileWithALineFeed) {
    const TemporaryDirectory directory;
    const fs::path log = directory / "log.jsonl";
    for (const auto& [before, after] : {std::pair{"A\nB", "A\nB\n"}, std::pair{"", ""},
                                        std::pair{"A\n", "A\n"}, std::pair{"B", "B\n"}}) {
        TemporaryDirectory::put(log, before);
        JSONLines::repairTrailingNewline(log);
        EXPECT_EQ(TemporaryDirectory::contentsOf(log), after) << before;
    }
    JSONLines::repairTrailingNewline(directory / "missing");
    EXPECT_FALSE(fs::exists(directory / "missing"));
}

TEST(JSONLines, LinesBeforeReadsBackwardsAndDoublesAWindowWithoutALineStart) {
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "log", "abcdefgh\nxy\n");
    const auto file = FileDescriptor::open(directory / "log", O_RDONLY);

    EXPECT_EQ(JSONLines::linesBefore(0, file, 4), std::nullopt);

    const auto last = JSONLines::linesBefore(12, file, 4);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->lines, std::vector<std::string>{"xy"});
    EXPECT_EQ(last->start, 9u);

    const auto first = JSONLines::linesBefore(9, file, 4);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lines, std::vector<std::string>{"abcdefgh"});
    EXPECT_EQ(first->start, 0u);

    // A window from the file's start takes everything; empty lines are left out.
    TemporaryDirectory::put(directory / "short", "a\n\nb\n");
    const auto whole =
        JSONLines::linesBefore(5, FileDescriptor::open(directory / "short", O_RDONLY), 65536);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(whole->start, 0u);

    // An offset the file no longer reaches is a failed read.
    EXPECT_EQ(JSONLines::linesBefore(40, file, 4), std::nullopt);
}

TEST(JSONLines, ALineLongerThanAnyRowIsPassedOverByEveryReader) {
    const TemporaryDirectory directory;
    const std::string damaged(2 * JSONLines::maximumLineLength, '\0');
    const std::string contents = "a\n" + damaged + "\nb\n";
    TemporaryDirectory::put(directory / "log", contents);
    const auto file = FileDescriptor::open(directory / "log", O_RDONLY);
    const std::uint64_t damageEnd = 2 + damaged.size() + 1;

    // Backwards: the damaged line gives no lines, and the next step goes on before it.
    const auto last = JSONLines::linesBefore(contents.size(), file, 16);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->lines, std::vector<std::string>{"b"});
    const auto damage = JSONLines::linesBefore(last->start, file, 16);
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->lines, std::vector<std::string>{});
    EXPECT_EQ(damage->start, 2u);

    // Forwards.
    std::vector<std::string> visited;
    EXPECT_EQ(JSONLines::eachLineFrom(file, 0, contents.size(), 4096,
                                      [&](const JSONLines::VisitedLine& line) {
                                          visited.emplace_back(line.bytes);
                                          return true;
                                      }),
              contents.size());
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b"}));

    // From the upload cursor.
    EXPECT_EQ(JSONLines::endOfDamagedLine(file, 2, contents.size()), damageEnd);
    EXPECT_EQ(JSONLines::endOfDamagedLine(file, 0, contents.size()), std::nullopt);
    EXPECT_EQ(JSONLines::wholeLinesFrom(file, 2, contents.size(), 16), std::nullopt);
    EXPECT_EQ(JSONLines::wholeLinesFrom(file, damageEnd, contents.size(), 16), "b\n");
}

TEST(JSONLines, EndOfLastLineLeavesOutALineStillBeingWritten) {
    const TemporaryDirectory directory;
    const struct {
        const char* contents;
        std::uint64_t end;
    } cases[] = {{"", 0}, {"ab", 0}, {"a\nbc", 2}, {"a\nb\n", 4}, {"abc\n\n", 5}};
    for (const auto& c : cases) {
        TemporaryDirectory::put(directory / "log", c.contents);
        const auto file = FileDescriptor::open(directory / "log", O_RDONLY);
        // A chunk of one byte steps back through every window.
        EXPECT_EQ(JSONLines::endOfLastLine(file, file.status()->size, 1), c.end) << c.contents;
    }
}

class JSONLinesRows : public ::testing::Test {
protected:
    // Rows 0 to 9, one a minute, then rows nobody can read: an undecodable line, a line with
    // a long text that spans several chunks, and a torn last line.
    void SetUp() override {
        std::string contents;
        for (int n = 0; n < 10; ++n) {
            contents += lineOf(rowAt(n));
            if (n == 4) {
                contents += "not json\n\n";
            }
        }
        contents += "{\"padding\":\"" + std::string(200, 'p') + "\"}\n";
        contents += R"({"number":99,"date":")";
        TemporaryDirectory::put(log, contents);
    }

    std::vector<std::int64_t> rowsIn(DateInterval interval, std::int64_t chunkSize = 16) {
        return numbersOf(JSONLines::rows<Row>(interval, log, chunkSize, dateOf));
    }

    TemporaryDirectory directory;
    fs::path log = directory / "log.jsonl";
    int datesAsked = 0;
    std::function<Date(const Row&)> dateOf = [this](const Row& row) {
        ++datesAsked;
        return row.date;
    };
};

TEST_F(JSONLinesRows, KeepTheRowsOfTheIntervalInFileOrder) {
    // Start included, end excluded.
    EXPECT_EQ(rowsIn({nthMinute(3), nthMinute(7)}), (std::vector<std::int64_t>{3, 4, 5, 6}));
    EXPECT_EQ(rowsIn({nthMinute(3), nthMinute(7)}, 65536), (std::vector<std::int64_t>{3, 4, 5, 6}));
    EXPECT_EQ(rowsIn({nthMinute(-5), nthMinute(100)}).size(), 10u);
}

TEST_F(JSONLinesRows, OfAnIntervalBeforeOrAfterEveryRowAreNone) {
    EXPECT_EQ(rowsIn({nthMinute(20), nthMinute(30)}), std::vector<std::int64_t>{});
    EXPECT_EQ(rowsIn({nthMinute(-20), nthMinute(-10)}), std::vector<std::int64_t>{});
}

// A log large enough to be searched by bisection: rows five seconds apart with gaps of hours,
// lines that hold no row, long lines, rows appended up to an hour late and runs of rows
// written while the clock was half an hour ahead (so they stand hundreds of rows out of
// time order).
class JSONLinesLargeLog : public ::testing::Test {
protected:
    static Date step(int n) { return dateFromUnixSeconds(1'700'000'000 + 5.0 * n); }

    void SetUp() override {
        std::mt19937 random(7);
        std::string contents;
        int n = 0;
        for (int i = 0; i < 20'000; ++i) {
            n += random() % 500 == 0 ? 5'000 : 1;
            Row row{i, step(n), 0.5};
            if (random() % 200 == 0) {
                row.date = step(n - 600 - static_cast<int>(random() % 110));
            }
            if (i % 4'000 >= 2'000 && i % 4'000 < 2'050) {
                row.date = step(n + 360);
                if (i % 4'000 == 2'000) {
                    aheadRuns.push_back({row.date, step(n + 360 + 50)});
                }
            }
            rows.push_back(row);
            contents += lineOf(row);
            if (random() % 100 == 0) {
                contents += "{\"broken\"\n\n";
            }
            if (random() % 1000 == 0) {
                contents += "{\"padding\":\"" + std::string(20'000, 'p') + "\"}\n";
            }
        }
        lastStep = n;
        TemporaryDirectory::put(log, contents);
    }

    std::vector<std::int64_t> expected(const DateInterval& interval) const {
        std::vector<std::int64_t> numbers;
        for (const Row& row : rows) {
            if (interval.contains(row.date)) {
                numbers.push_back(row.number);
            }
        }
        return numbers;
    }

    TemporaryDirectory directory;
    fs::path log = directory / "log.jsonl";
    std::vector<Row> rows;
    int lastStep = 0;
    std::vector<DateInterval> aheadRuns;
};

TEST_F(JSONLinesLargeLog, RowsOfAnyIntervalAreExactlyThoseDatedInIt) {
    std::mt19937 random(11);
    std::vector<DateInterval> intervals = aheadRuns;
    for (int i = 0; i < 30; ++i) {
        const int start = static_cast<int>(random() % (lastStep + 2'000)) - 1'000;
        intervals.push_back({step(start), step(start + static_cast<int>(random() % 2'000))});
    }
    for (const DateInterval& interval : intervals) {
        const auto inside = expected(interval);
        std::size_t decoded = 0;
        const auto found = numbersOf(JSONLines::rows<Row>(interval, log, 4096, [&](const Row& row) {
            ++decoded;
            return row.date;
        }));
        ASSERT_EQ(found, inside) << "from " << unixSeconds(interval.start);
        // The interval is looked for, not reached by reading everything after it.
        EXPECT_LT(decoded, inside.size() + 2'500) << "from " << unixSeconds(interval.start);
    }
}

TEST(JSONLines, RowsFoundByBisectionAreNotHiddenByTheLinesAfterThem) {
    // Each log is large enough to be searched by bisection, and its probes land in the lines
    // after the row of the interval.
    const Date t = nthMinute(120);
    std::string hourLate;
    std::string noRows;
    for (int n = 0; n < 1'000; ++n) {
        // The most disorder tolerated: rows appended exactly an hour after their date.
        hourLate += lineOf(Row{2'000 + n, t - std::chrono::hours(1), 0.5});
        // Lines of a kind this version cannot read.
        noRows += "{\"kind\":\"newer\",\"n\":" + std::to_string(n) + "}\n";
    }
    for (const auto& after : {hourLate, noRows}) {
        const TemporaryDirectory directory;
        const fs::path log = directory / "log.jsonl";
        std::string contents;
        for (int n = 0; n < 60; ++n) {
            contents += lineOf(rowAt(n));
        }
        TemporaryDirectory::put(log, contents + lineOf(Row{1'000, t, 0.5}) + after);

        const auto found = JSONLines::rows<Row>({t, t + std::chrono::seconds(1)}, log, 4096,
                                                [](const Row& row) { return row.date; });
        EXPECT_EQ(numbersOf(found), std::vector<std::int64_t>{1'000}) << after.substr(0, 40);
    }
}

TEST_F(JSONLinesRows, IncludeALastRowWithoutItsLineFeedWhenItDecodes) {
    TemporaryDirectory::put(log,
                            lineOf(rowAt(1)) + R"({"number":2,"date":"2023-11-14T22:15:20Z"})");
    EXPECT_EQ(rowsIn({nthMinute(0), nthMinute(10)}), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(JSONLinesRows, OfAMissingFileAreNone) {
    log = directory / "missing.jsonl";
    EXPECT_EQ(rowsIn({nthMinute(-20), nthMinute(20)}), std::vector<std::int64_t>{});
}

struct RewriteCase {
    const char* name;
    std::string before;
    std::uint64_t cursor;
    std::function<std::optional<std::string>(std::string_view)> transform;
    std::string after;
    std::uint64_t newCursor;
};

JSONLines::LineTransform dropping(std::string_view dropped) {
    return [dropped](std::string_view line) -> std::optional<std::string> {
        if (line == dropped) {
            return std::nullopt;
        }
        return std::string(line);
    };
}

TEST(JSONLines, RewriteCarriesTheCursorToTheFirstLineNotUploaded) {
    const auto grow = [](std::string_view line) { return std::string(line) + "++"; };
    const RewriteCase cases[] = {
        {"drop an uploaded line", "a\nb\nc\n", 4, dropping("a"), "b\nc\n", 2},
        {"drop a line not uploaded", "a\nb\nc\n", 4, dropping("c"), "a\nb\n", 4},
        {"drop a line when all is uploaded", "a\nb\nc\n", 6, dropping("a"), "b\nc\n", 4},
        {"nothing uploaded", "a\nb\nc\n", 0, dropping("a"), "b\nc\n", 0},
        {"drop the first line not uploaded", "a\nb\nc\n", 2, dropping("b"), "a\nc\n", 2},
        {"lengthen every line", "a\nb\nc\n", 4, grow, "a++\nb++\nc++\n", 8},
        {"empty line and torn last line", "a\n\nb", 0, keepEveryLine, "a\nb\n", 0},
        {"cursor past the last line start", "a\nb", 4, keepEveryLine, "a\nb\n", 4},
        {"empty log", "", 0, keepEveryLine, "", 0},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        const fs::path log = directory / "log.jsonl";
        TemporaryDirectory::put(log, c.before);

        EXPECT_EQ(LogRewriter::rewrite(log, c.cursor, c.transform), c.newCursor);
        EXPECT_EQ(TemporaryDirectory::contentsOf(log), c.after);
        EXPECT_EQ(rewriteLeftovers(directory), std::vector<std::string>{});
    }
}

TEST(JSONLines, RewriteStreamsALogLargerThanItsBlocks) {
    const TemporaryDirectory directory;
    const fs::path log = directory / "log.jsonl";
    std::string before;
    std::string after;
    std::uint64_t cursor = 0;
    std::uint64_t expectedCursor = 0;
    for (int n = 0; n < 5'000; ++n) {
        const std::string line = "row " + std::to_string(n) + " " + std::string(n % 97, 'x');
        before += line + "\n";
        if (n % 3 != 0) {
            after += line + "\n";
        }
        if (n == 4'000) {
            cursor = before.size();
            expectedCursor = after.size();
        }
    }
    TemporaryDirectory::put(log, before);

    const auto dropEveryThird = [](std::string_view line) -> std::optional<std::string> {
        const auto number = std::stoi(std::string(line.substr(4)));
        if (number % 3 == 0) {
            return std::nullopt;
        }
        return std::string(line);
    };
    EXPECT_EQ(LogRewriter::rewrite(log, cursor, dropEveryThird), expectedCursor);
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), after);
}

TEST(JSONLines, RewriteWorksThroughAnExclusiveTemporaryFileNextToTheLog) {
    const TemporaryDirectory directory;
    const fs::path log = directory / "events.jsonl";
    TemporaryDirectory::put(log, "a\nb\n");

    std::vector<std::string> whileRunning;
    LogRewriter::rewrite(log, 0, [&](std::string_view line) {
        whileRunning = rewriteLeftovers(directory);
        return std::string(line) + "+";
    });
    ASSERT_EQ(whileRunning.size(), 1u);
    const std::string prefix = "events.jsonl.rewrite-";
    ASSERT_EQ(whileRunning[0].substr(0, prefix.size()), prefix);
    EXPECT_TRUE(Uuid::parse(whileRunning[0].substr(prefix.size())));
    EXPECT_EQ(rewriteLeftovers(directory), std::vector<std::string>{});
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), "a+\nb+\n");
}

TEST(JSONLines, RewriteThatChangesNothingWritesNothing) {
    const TemporaryDirectory directory;
    const fs::path log = directory / "events.jsonl";
    TemporaryDirectory::put(log, "a\nb\n");
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);

    std::vector<std::string> whileRunning;
    EXPECT_EQ(LogRewriter::rewrite(log, 2,
                                   [&](std::string_view line) {
                                       whileRunning = rewriteLeftovers(directory);
                                       return std::string(line);
                                   }),
              2u);
    EXPECT_EQ(whileRunning, std::vector<std::string>{}) << "no temporary file at all";
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log itself stays";
}

TEST(JSONLines, FailedRewriteLeavesTheLogAndNoTemporaryFile) {
    const TemporaryDirectory directory;
    const fs::path log = directory / "log.jsonl";
    TemporaryDirectory::put(log, "a\nb\n");

    // Something takes the log's place while it is rewritten, so the rename cannot succeed.
    const auto displaceLog = [&](std::string_view line) -> std::optional<std::string> {
        if (line == "a") {
            fs::rename(log, directory / "saved.jsonl");
            fs::create_directories(log / "inside");
        }
        return std::string(line) + "+";
    };
    EXPECT_EQ(LogRewriter::rewrite(log, 2, displaceLog), std::nullopt);
    EXPECT_EQ(TemporaryDirectory::contentsOf(directory / "saved.jsonl"), "a\nb\n");
    EXPECT_EQ(rewriteLeftovers(directory), std::vector<std::string>{});

    EXPECT_EQ(LogRewriter::rewrite(directory / "missing.jsonl", 0, keepEveryLine), std::nullopt);
    EXPECT_FALSE(fs::exists(directory / "missing.jsonl"));
    EXPECT_EQ(rewriteLeftovers(directory), std::vector<std::string>{});
}

} // namespace
} // namespace larkvale
