#include "Platform/Files.h"

#include "Support/FileMode.h"
#include "Support/FileSizeLimit.h"
#include "Support/TemporaryDirectory.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace larkvale {

namespace {

namespace fs = std::filesystem;

using Support::FileSizeLimit;
using Support::modeOf;
using Support::TemporaryDirectory;
using Support::Umask;

std::string binaryContents(std::size_t size) {
    std::string contents(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        contents[i] = static_cast<char>(i * 7 % 251);
    }
    return contents;
}

} // namespace

TEST(Files, WriteAtomicallyReplacesTheWholeFileAndLeavesNoTemporary) {
    const TemporaryDirectory directory;
    const fs::path target = directory / "state.json";

    Files::writeAtomically(target, "a first version that is longer than the second");
    EXPECT_EQ(TemporaryDirectory::contentsOf(target),
              "a first version that is longer than the second");

    // Larger than one read buffer and full of NUL bytes.
    const std::string second = binaryContents(200'000);
    Files::writeAtomically(target, second);
    EXPECT_EQ(Files::readAll(target), second);
    EXPECT_EQ(directory.snapshot().size(), 1u);

    Files::writeAtomically(target, "");
    EXPECT_EQ(Files::readAll(target), "");

    // Without waiting for the disk the replacement is the same whole-file swap.
    Files::writeAtomically(target, "unsynced", 0644, Files::Durability::unsynced);
    EXPECT_EQ(Files::readAll(target), "unsynced");
    EXPECT_EQ(directory.snapshot().size(), 1u);
}

TEST(Files, WriteAtomicallyAfterKeepsTheStartOfAnOpenFile) {
    const TemporaryDirectory directory;
    const fs::path target = directory / "day.json";
    const std::string old = binaryContents(200'000);
    for (const std::size_t kept :
         {std::size_t{0}, std::size_t{1}, std::size_t{70'000}, old.size()}) {
        SCOPED_TRACE(kept);
        Files::writeAtomically(target, old);
        const auto previous = FileDescriptor::open(target, O_RDONLY);
        Files::writeAtomicallyAfter(target, previous, kept, "tail]", 0644,
                                    Files::Durability::unsynced);
        EXPECT_EQ(Files::readAll(target), old.substr(0, kept) + "tail]");
        EXPECT_EQ(directory.snapshot().size(), 1u);
    }

    // Fewer bytes than asked for: the file stays as it was, no temporary is left.
    Files::writeAtomically(target, "short");
    const auto previous = FileDescriptor::open(target, O_RDONLY);
    EXPECT_THROW(Files::writeAtomicallyAfter(target, previous, 6, "]"), Files::FileError);
    EXPECT_EQ(directory.snapshot(), (std::map<std::string, std::string>{{"day.json", "short"}}));
}

TEST(Files, WriteAtomicallyGivesTheNewFileItsMode) {
    const Umask umask(022);
    const TemporaryDirectory directory;
    const fs::path target = directory / "secret";
    for (const mode_t mode : {0600, 0644, 0640, 0600}) {
        Files::writeAtomically(target, "contents", mode);
        EXPECT_EQ(modeOf(target), mode);
    }
}

TEST(Files, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const TemporaryDirectory directory;
    fs::create_directory(directory / "a directory");
    TemporaryDirectory::put(directory / "a directory" / "inside", "kept");
    TemporaryDirectory::put(directory / "state", "old contents");
    const auto before = directory.snapshot();

    const auto expectFailure = [&](const fs::path& target, auto&& write) {
        SCOPED_TRACE(target);
        try {
            write();
            ADD_FAILURE() << "no FileError";
        } catch (const Files::FileError& error) {
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos)
                << error.what();
            EXPECT_EQ(error.path(), target);
        }
        EXPECT_EQ(directory.snapshot(), before);
    };

    const fs::path overDirectory = directory / "a directory";
    expectFailure(overDirectory, [&] { Files::writeAtomically(overDirectory, "new"); });
    const fs::path inMissingDirectory = directory / "missing" / "state";
    expectFailure(inMissingDirectory, [&] { Files::writeAtomically(inMissingDirectory, "new"); });
    // The disk "fills up" half-way through the new contents.
    const fs::path state = directory / "state";
    expectFailure(state, [&] {
        const FileSizeLimit limit(4096);
        Files::writeAtomically(state, binaryContents(100'000));
    });
}

TEST(Files, WriteAtomicallyRefusesASymlinkAtTheTemporaryPath) {
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "victim", "not yours");
    TemporaryDirectory::put(directory / "state", "old contents");
    // One link to an existing file, one dangling link that O_CREAT alone would follow.
    for (const fs::path& linkTarget : {directory / "victim", directory / "would be created"}) {
        SCOPED_TRACE(linkTarget);
        const fs::path planted = directory / ".state.tmp-planted";
        fs::create_symlink(linkTarget, planted);
        const auto before = directory.snapshot();

        EXPECT_THROW(Files::writeAtomicallyThrough(directory / "state", planted, "new"),
                     Files::FileError);
        EXPECT_EQ(directory.snapshot(), before);
        fs::remove(planted);
    }
}

TEST(Files, AppendLineCreatesTheFileAndEndsEachLine) {
    const Umask umask(022);
    const TemporaryDirectory directory;
    const fs::path log = directory / "log.ndjson";

    EXPECT_TRUE(Files::appendLine(log, "first", 0600));
    EXPECT_EQ(modeOf(log), 0600u);
    EXPECT_TRUE(Files::appendLine(log, ""));
    EXPECT_TRUE(Files::appendLine(log, "third"));
    EXPECT_EQ(TemporaryDirectory::contentsOf(log), "first\n\nthird\n");
}

TEST(Files, AppendLineFailsQuietly) {
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "victim", "not yours");
    fs::create_symlink(directory / "victim", directory / "link");
    // Opening through a dangling link would create the file it points to.
    fs::create_symlink(directory / "nowhere", directory / "dangling");
    fs::create_directory(directory / "a directory");
    const auto before = directory.snapshot();

    for (const fs::path& path : {directory / "missing" / "log", directory / "link",
                                 directory / "dangling", directory / "a directory"}) {
        EXPECT_FALSE(Files::appendLine(path, "line")) << path;
    }
    EXPECT_EQ(directory.snapshot(), before);
}

// Lines that several threads append to one file at once.
struct ConcurrentAppends {
    int threadCount;
    int linesPerThread;

    static std::string lineText(int thread, int line) {
        return "thread " + std::to_string(thread) + " line " + std::to_string(line) + " " +
               std::string(200, static_cast<char>('a' + thread));
    }

    std::multiset<std::string> expected() const {
        std::multiset<std::string> lines;
        for (int thread = 0; thread < threadCount; ++thread) {
            for (int line = 0; line < linesPerThread; ++line) {
                lines.insert(lineText(thread, line));
            }
        }
        return lines;
    }

    // Appends every line to `log`, calling `meanwhile` over and over until all are written.
    void run(const fs::path& log, const std::function<void()>& meanwhile = {}) const {
        std::atomic<int> running = threadCount;
        std::vector<std::thread> threads;
        for (int thread = 0; thread < threadCount; ++thread) {
            threads.emplace_back([&, thread] {
                for (int line = 0; line < linesPerThread; ++line) {
                    EXPECT_TRUE(Files::appendLine(log, lineText(thread, line)));
                }
                --running;
            });
        }
        while (meanwhile && running > 0) {
            meanwhile();
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
};

std::multiset<std::string> linesIn(const std::string& text) {
    std::multiset<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.insert(line);
    }
    return lines;
}

TEST(Files, ConcurrentAppendsNeverInterleaveLines) {
    const TemporaryDirectory directory;
    const ConcurrentAppends appends{8, 300};
    appends.run(directory / "log");
    EXPECT_TRUE(linesIn(TemporaryDirectory::contentsOf(directory / "log")) == appends.expected());
}

TEST(Files, TakeAllReturnsTheFileAndRemovesIt) {
    const TemporaryDirectory directory;
    const fs::path queue = directory / "queue";
    EXPECT_EQ(Files::takeAll(queue), std::nullopt);

    ASSERT_TRUE(Files::appendLine(queue, "one"));
    ASSERT_TRUE(Files::appendLine(queue, "two"));
    EXPECT_EQ(Files::takeAll(queue), "one\ntwo\n");
    EXPECT_FALSE(fs::exists(queue));
    ASSERT_TRUE(Files::appendLine(queue, "three"));
    EXPECT_EQ(Files::takeAll(queue), "three\n");

    TemporaryDirectory::put(directory / "victim", "not yours");
    fs::create_symlink(directory / "victim", directory / "link");
    const auto before = directory.snapshot();
    EXPECT_EQ(Files::takeAll(directory / "link"), std::nullopt);
    EXPECT_EQ(directory.snapshot(), before);
}

TEST(Files, LinesAppendedWhileTakeAllRunsAreNeverLost) {
    const TemporaryDirectory directory;
    const fs::path queue = directory / "queue";
    const ConcurrentAppends appends{4, 300};
    std::string taken;
    appends.run(queue, [&] { taken += Files::takeAll(queue).value_or(""); });
    taken += Files::takeAll(queue).value_or("");
    EXPECT_TRUE(linesIn(taken) == appends.expected());
}

TEST(Files, ReadAllIsEmptyForWhatCannotBeRead) {
    const TemporaryDirectory directory;
    fs::create_directory(directory / "a directory");
    EXPECT_EQ(Files::readAll(directory / "missing"), std::nullopt);
    EXPECT_EQ(Files::readAll(directory / "a directory"), std::nullopt);
}

TEST(Files, CreateDirectoriesGivesEveryNewLevelTheMode) {
    const Umask umask(022);
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "file", "");

    EXPECT_TRUE(Files::createDirectories(directory / "a" / "b" / "c"));
    for (const fs::path& path : {directory / "a", directory / "a" / "b", directory / "a/b/c"}) {
        EXPECT_EQ(modeOf(path), 0700u) << path;
    }
    EXPECT_TRUE(Files::createDirectories(directory / "a" / "b", 0755));
    EXPECT_EQ(modeOf(directory / "a" / "b"), 0700u);
    EXPECT_TRUE(Files::createDirectories(directory / "d/", 0750));
    EXPECT_EQ(modeOf(directory / "d"), 0750u);

    EXPECT_FALSE(Files::createDirectories(directory / "file" / "sub"));
    EXPECT_FALSE(Files::createDirectories(directory / "file"));
    EXPECT_FALSE(Files::createDirectories(""));
}

} // namespace larkvale
