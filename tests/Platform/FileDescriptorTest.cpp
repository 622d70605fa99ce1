#include "Platform/FileDescriptor.h"

#include "Support/TemporaryDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::TemporaryDirectory;

TEST(FileDescriptor, ReadsStopWhereTheFileEnds) {
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "file", "abcdef");
    const auto file = FileDescriptor::open(directory / "file", O_RDONLY);
    ASSERT_TRUE(file);

    EXPECT_EQ(file.readAt(2, 3), "cde");
    EXPECT_EQ(file.readAt(4, 100), "ef");
    EXPECT_EQ(file.readAt(6, 1), "");
    EXPECT_EQ(file.readAt(1'000, 1), "");

    std::string buffer = "<";
    EXPECT_EQ(file.readAppending(buffer, 4), 4u);
    EXPECT_EQ(file.readAppending(buffer, 100), 2u);
    EXPECT_EQ(file.readAppending(buffer, 100), 0u);
    EXPECT_EQ(buffer, "<abcdef");
}

TEST(FileDescriptor, StatusTellsAReplacedFileApart) {
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "file", "old");
    TemporaryDirectory::put(directory / "new", "newer");
    const auto old = FileDescriptor::open(directory / "file", O_RDONLY).status();
    std::filesystem::rename(directory / "new", directory / "file");
    const auto replaced = FileDescriptor::open(directory / "file", O_RDONLY).status();

    ASSERT_TRUE(old && replaced);
    EXPECT_EQ(old->size, 3u);
    EXPECT_EQ(replaced->size, 5u);
    EXPECT_NE(old->identifier, replaced->identifier);
}

TEST(FileDescriptor, FailuresAreResultsNotExceptions) {
    const TemporaryDirectory directory;
    auto missing = FileDescriptor::open(directory / "missing", O_RDONLY);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.status(), std::nullopt);
    EXPECT_EQ(missing.readAt(0, 1), std::nullopt);

    // A directory opens for reading but cannot be read.
    const auto folder = FileDescriptor::open(directory.path(), O_RDONLY);
    ASSERT_TRUE(folder);
    std::string buffer;
    EXPECT_EQ(folder.readAppending(buffer, 10), std::nullopt);
    EXPECT_FALSE(folder.writeAll("x"));
}

} // namespace
} // namespace larkvale
