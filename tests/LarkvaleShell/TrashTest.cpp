#include "Larkvale/Trash.h"

#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

TEST(Trash, TakesTheNextFreeNameAndRecordsWhereEachItemWas) {
    TemporaryDirectory root;
    const fs::path dataHome = root / "data";
    const fs::path trash = dataHome / "Trash";
    for (const char* contents : {"first", "second", "third"}) {
        fs::create_directories(root / "work dir" / "Larkvale");
        TemporaryDirectory::put(root / "work dir" / "Larkvale" / "note", contents);
        EXPECT_EQ(Trash::moveToTrash(root / "work dir" / "Larkvale", dataHome,
                                     std::chrono::system_clock::now()),
                  std::nullopt);
        EXPECT_FALSE(fs::exists(root / "work dir" / "Larkvale"));
    }
    // A stray entry without its info file still holds its name.
    fs::create_directories(trash / "files" / "Other");
    TemporaryDirectory::put(root / "Other", "loose");
    EXPECT_EQ(Trash::moveToTrash(root / "Other", dataHome, std::chrono::system_clock::now()),
              std::nullopt);

    EXPECT_EQ(TemporaryDirectory::contentsOf(trash / "files" / "Larkvale" / "note"), "first");
    EXPECT_EQ(TemporaryDirectory::contentsOf(trash / "files" / "Larkvale.2" / "note"), "second");
    EXPECT_EQ(TemporaryDirectory::contentsOf(trash / "files" / "Larkvale.3" / "note"), "third");
    EXPECT_EQ(TemporaryDirectory::contentsOf(trash / "files" / "Other.2"), "loose");
    const std::string info =
        TemporaryDirectory::contentsOf(trash / "info" / "Larkvale.2.trashinfo");
    EXPECT_TRUE(info.starts_with(
        "[Trash Info]\nPath=" + Trash::encodedPath((root / "work dir" / "Larkvale").string()) +
        "\nDeletionDate="))
        << info;
    EXPECT_NE(info.find("%20dir/Larkvale\n"), std::string::npos) << info;
    struct stat mode {};
    ASSERT_EQ(::stat((trash / "files").c_str(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 0777, 0700U);

    // Nothing to move: said so, and nothing claimed.
    EXPECT_TRUE(Trash::moveToTrash(root / "missing", dataHome, std::chrono::system_clock::now()));
    EXPECT_FALSE(fs::exists(trash / "info" / "missing.trashinfo"));
}

TEST(Trash, PathsAreEncodedByteForByte) {
    EXPECT_EQ(Trash::encodedPath("/home/a/Larkvale-1.0_x~y"), "/home/a/Larkvale-1.0_x~y");
    EXPECT_EQ(Trash::encodedPath("/tmp/a b%\n"), "/tmp/a%20b%25%0A");
    EXPECT_EQ(Trash::encodedPath("/tmp/\xC3\xA9"), "/tmp/%C3%A9");
}

} // namespace
} // namespace larkvale
