#include "LogFiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using LogFileTesting::EventLogRows;
using Support::TemporaryDirectory;

constexpr int runs = 30;
constexpr int rowsPerRun = 10'000;

// The child: appends rows, acknowledging them through the pipe a few at a time once they are
// in the file (appends are written on the log's own thread), rewrites the log (every line changes
// length, so the cursor moves) and uploads, until it is killed.
[[noreturn]] void appendRewriteAndUploadUntilKilled(const fs::path& directory, int run,
                                                    int acknowledgements) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SyncStateFile syncState(directory);
    EventLogFile log(directory, 4096, syncState, [](auto, auto, auto) {});
    for (int i = 0; i < rowsPerRun; ++i) {
        const int label = run * rowsPerRun + i;
        log.append(EventLogRows::row(label, label));
        if (i % 4 == 3) {
            log.flush();
            for (int written = label - 3; written <= label; ++written) {
                if (::write(acknowledgements, &written, sizeof written) != sizeof written) {
                    ::_exit(1);
                }
            }
        }
        if (i % 8 == 7) {
            log.rewrite([](const Event& event) {
                auto changed = event;
                changed.app = event.app == "Xcode" ? "Xcode, longer" : "Xcode";
                return std::optional(changed);
            });
        }
        if (i % 3 == 2) {
            const auto tail = log.unsyncedTail();
            log.advanceSyncCursor(tail.data.rfind('\n') + 1, tail.generation);
        }
    }
    ::_exit(0);
}

std::vector<int> readAcknowledgements(int pipe, std::size_t atMost) {
    std::vector<int> labels;
    int label = 0;
    while (labels.size() < atMost && ::read(pipe, &label, sizeof label) == sizeof label) {
        labels.push_back(label);
    }
    return labels;
}

std::vector<std::string> eventsRewriteLeftovers(const fs::path& directory) {
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with("events.jsonl.rewrite-")) {
            leftovers.push_back(entry.path().filename().string());
        }
    }
    return leftovers;
}

// What a kill may leave: every acknowledged row in order, only the last line unfinished
// (earlier torn lines, ended by the next start, are unreadable lines until a rewrite drops
// them), a cursor that counts only at a line start of this very file, at most one rewrite's
// temporary file.
void expectIntact(const fs::path& directory, const std::set<int>& acknowledged,
                  std::set<std::string>& tornBefore) {
    const fs::path file = StorageLayout(directory).eventsURL();
    const std::string contents = TemporaryDirectory::contentsOf(file);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < contents.size();) {
        const std::size_t end = std::min(contents.find('\n', start), contents.size());
        lines.push_back(contents.substr(start, end - start));
        start = end + 1;
    }
    const bool lastLineTorn = !contents.empty() && contents.back() != '\n';
    std::vector<int> labels;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto event = JSONLines::decodeLine<Event>(lines[i]);
        if (event) {
            labels.push_back(EventLogRows::label(*event));
        } else if (!(lastLineTorn && i + 1 == lines.size())) {
            ASSERT_TRUE(tornBefore.contains(lines[i])) << "unreadable line " << lines[i];
        }
    }
    ASSERT_TRUE(std::is_sorted(labels.begin(), labels.end()) &&
                std::adjacent_find(labels.begin(), labels.end()) == labels.end())
        << "rows out of order or repeated";
    std::vector<int> lost;
    std::set_difference(acknowledged.begin(), acknowledged.end(), labels.begin(), labels.end(),
                        std::back_inserter(lost));
    ASSERT_EQ(lost, std::vector<int>{}) << "acknowledged rows lost";

    SyncStateFile syncState(directory);
    const SyncState state = syncState.load();
    const auto status = FileDescriptor::open(file, O_RDONLY).status();
    ASSERT_TRUE(status);
    if (state.eventsFileIdentifier == status->identifier) {
        ASSERT_LE(state.eventsCursor, contents.size());
        ASSERT_TRUE(state.eventsCursor == 0 || contents[state.eventsCursor - 1] == '\n')
            << "cursor " << state.eventsCursor << " inside a line";
    }
    ASSERT_LE(eventsRewriteLeftovers(directory).size(), 1u);

    // The next start: the torn line gets its end, leftovers go, the tail begins at a line.
    EventLogFile log(directory, 4096, syncState, [](auto, auto, auto) {});
    if (lastLineTorn) {
        tornBefore.insert(lines.back());
    }
    const auto tail = log.unsyncedTail();
    const std::string now = TemporaryDirectory::contentsOf(file);
    ASSERT_TRUE(now.ends_with(tail.data));
    const std::size_t tailStart = now.size() - tail.data.size();
    ASSERT_TRUE(tailStart == 0 || now[tailStart - 1] == '\n');
    ASSERT_EQ(eventsRewriteLeftovers(directory), std::vector<std::string>{});
}

TEST(LogFileCrash, KilledAtAnyMomentTheLogKeepsEveryAcknowledgedRowAndItsCursor) {
    const TemporaryDirectory directory;
    const auto seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::set<int> acknowledged;
    std::set<std::string> tornBefore;

    for (int run = 0; run < runs; ++run) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            appendRewriteAndUploadUntilKilled(directory.path(), run, pipe[1]);
        }
        ::close(pipe[1]);

        // Kill it a random number of rows in, a random moment after that row.
        for (const int label : readAcknowledgements(pipe[0], 1 + random() % 24)) {
            acknowledged.insert(label);
        }
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 2'000);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        // Rows acknowledged before it died count too.
        for (const int label : readAcknowledgements(pipe[0], rowsPerRun)) {
            acknowledged.insert(label);
        }
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        SCOPED_TRACE("run " + std::to_string(run));
        expectIntact(directory.path(), acknowledged, tornBefore);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace larkvale
