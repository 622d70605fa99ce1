#include "LiveCollection.h"
#include "X11Fixture.h"

namespace larkvale {
namespace {

using Support::TestClient;

// Live collection over the X11 adapters: what the user does on the display becomes the
// logger's focus events.
class X11CollectionTest : public Support::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        live = std::make_unique<Support::LiveCollection>(*connection,
                                                         std::vector<std::filesystem::path>{});
    }

    void TearDown() override {
        live.reset();
        X11Test::TearDown();
    }

    std::vector<std::string> sessionStarts() const {
        std::vector<std::string> starts;
        for (const std::string& line : live->rig.journal.lines()) {
            if (line.starts_with("session_start")) {
                starts.push_back(line);
            }
        }
        return starts;
    }

    std::unique_ptr<Support::LiveCollection> live;
};

TEST_F(X11CollectionTest, SwitchesBetweenClientsWindowsAndTitlesBecomeTheirFocusEvents) {
    TestClient editor("editor", "LarkvaleEditor", 2);
    TestClient viewer("viewer", "LarkvaleViewer", 1);
    waitUntilManaged(editor);
    waitUntilManaged(viewer);
    activate(editor.window(0));
    live->logger->start();

    activate(viewer.window(0));
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 2; }));
    activate(editor.window(0));
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 3; }));
    activate(editor.window(1));
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 4; }));
    editor.command("title 1 Chapter two");
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 5; }));
    sync();

    EXPECT_EQ(sessionStarts(), (std::vector<std::string>{
                                   "session_start logging_started LarkvaleEditor",
                                   "session_start app_switch LarkvaleViewer",
                                   "session_start app_switch LarkvaleEditor",
                                   "session_start window_switch LarkvaleEditor",
                                   "session_start title_change LarkvaleEditor",
                               }));
    ASSERT_TRUE(live->logger->currentFocus().value());
    EXPECT_EQ(live->logger->currentFocus().value()->title, "Chapter two");
}

} // namespace
} // namespace larkvale
