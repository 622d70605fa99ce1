#include "Platform/ProgramFiles.h"

#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFiles, InstalledInAPrefixTheyAreInLibLarkvaleOtherwiseBesideTheProgram) {
    Support::TemporaryDirectory root;
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "usr" / "lib" / "larkvale");
    fs::create_directories(root / "bundle");
    // A bundle copied into a folder that happens to be named bin.
    fs::create_directories(root / "home" / "bin");
    const struct {
        fs::path program;
        fs::path files;
    } cases[] = {
        {root / "usr" / "bin" / "larkvale", root / "usr" / "lib" / "larkvale"},
        {root / "bundle" / "larkvale", root / "bundle"},
        {root / "home" / "bin" / "larkvale", root / "home" / "bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramFiles::directory(c.program), c.files) << c.program;
    }
}

} // namespace
} // namespace larkvale
