#include "Collection/PastDay/Linux/RecentlyUsedFile.h"

#include "DesktopFixture.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace PastDayTest;
using namespace std::chrono_literals;

TEST(RecentlyUsedFile, EveryApplicationUseWithANameAndADate) {
    // Nameless uses and unreadable dates are skipped; "timestamp" is the older form.
    EXPECT_EQ(RecentlyUsedFile::applicationUses(fixture("recently-used.xbel")),
              (std::vector<RecentApplicationUse>{
                  {"org.gnome.TextEditor", "gnome-text-editor", at(1, 30) + 250ms},
                  {"Files", "nautilus", at(-23)},
                  {"Image Viewer", "eog", at(12)},
                  {"Calculator", "calc-bin", at(6)},
                  {"Firefox", "firefox", at(4)},
              }));
}

TEST(RecentlyUsedFile, AnythingButTheListGivesNothing) {
    for (const char* text : {"", "not xml", "<xbel><bookmark>", "<other><bookmark/></other>",
                             "<xbel><bookmark><info><metadata><bookmark:applications>"
                             "<bookmark:application modified=\"2026-11-06T00:00:00Z\"/>"
                             "</bookmark:applications></metadata></info></bookmark></xbel>"}) {
        EXPECT_TRUE(RecentlyUsedFile::applicationUses(text).empty()) << text;
    }
    EXPECT_EQ(RecentlyUsedFile::location({{"XDG_DATA_HOME", "/data"}}), "/data/recently-used.xbel");
}

} // namespace
} // namespace larkvale
