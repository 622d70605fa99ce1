#include "Platform/Linux/XcbConnection.h"

#include "X11Fixture.h"

namespace larkvale {
namespace {

using Support::TestClient;

using XcbConnectionTest = Support::X11Test;

TEST_F(XcbConnectionTest, ReadsAreSharedWhileEventsAreHandedOutAndFreshForEventsThatCameLater) {
    TestClient writer("writer", "LarkvaleWriter", 1);
    const xcb_window_t window = writer.window(0);
    const xcb_atom_t name = connection->atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = connection->atom("UTF8_STRING");
    connection->selectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    // The server may carry out the writer's change before a selection it has not read yet.
    sync();
    std::vector<std::string> heard;
    std::optional<std::string> readAgain;
    connection->addListener([&](const xcb_generic_event_t& event) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY || notify.window != window ||
            notify.atom != name) {
            return;
        }
        heard.push_back(connection->property(window, name, utf8).value_or("(none)"));
        if (heard.size() == 1) {
            // Changed while its first change is handed out: the server has told us by the
            // time the command returns.
            writer.command("title 0 second");
            readAgain = connection->property(window, name, utf8);
        }
    });

    writer.command("title 0 first");
    sync();

    // Within one round the first reply answers again; the change that came meanwhile is
    // handed out next, with a fresh read.
    EXPECT_EQ(readAgain, "first");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    // Outside a round nothing is kept.
    EXPECT_EQ(connection->property(window, name, utf8), "second");
}

TEST_F(XcbConnectionTest, AScopeSharesReadsAndForgetsThemWhenItEnds) {
    TestClient writer("writer", "LarkvaleWriter", 1);
    const xcb_window_t window = writer.window(0);
    const xcb_atom_t name = connection->atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = connection->atom("UTF8_STRING");
    writer.command("title 0 first");
    {
        const XcbConnection::ReadScope shared(*connection);
        connection->prefetch({XcbConnection::textRequest(window, name, utf8)});
        writer.command("title 0 second");
        EXPECT_EQ(connection->property(window, name, utf8), "first");
        // Another length is another read.
        EXPECT_EQ(connection->property(window, name, utf8, 3), "sec");
        EXPECT_EQ(connection->creatorProcess(window), writer.pid());
    }
    EXPECT_EQ(connection->property(window, name, utf8), "second");
}

} // namespace
} // namespace larkvale
