#pragma once

#include "Platform/Linux/XcbConnection.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace larkvale::Support {

/// One instance of the test X client (client/TestClient.cpp): an application of its own
/// process with windows of one WM_CLASS. Ends with the object.
class TestClient {
public:
    /// `options`: "skip-taskbar" (an accessory's windows), "no-pid" (no _NET_WM_PID).
    TestClient(const std::string& instance, const std::string& windowClass, int windows,
               const std::vector<std::string>& options = {});
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    pid_t pid() const { return pid_; }
    xcb_window_t window(std::size_t index) const { return windows_.at(index); }
    const std::vector<xcb_window_t>& windows() const { return windows_; }
    /// Sends one command and waits until the client has carried it out.
    void command(const std::string& line);

private:
    std::string readLine();

    pid_t pid_ = 0;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    std::vector<xcb_window_t> windows_;
};

/// Runs a program with `arguments` and waits for it; its exit status (127 when it could not
/// be started).
int runProgram(const std::vector<std::string>& arguments);

/// Runs xdotool; the test fails, saying so, when xdotool is missing or fails.
void xdotool(const std::vector<std::string>& arguments);

/// The real X display of the test run, with a Qt event loop to read it.
class X11Test : public testing::Test {
protected:
    void SetUp() override;
    /// Every test leaves the connection working: a request the server cannot take (an
    /// extension it lacks) would have closed it.
    void TearDown() override;

    /// A round trip on the adapters' connection, then every event read handed out: all
    /// input the server made before this call has reached the adapters.
    void sync();
    /// Runs the event loop until `condition` holds (false after 20 s).
    bool waitUntil(const std::function<bool()>& condition);
    /// Waits until the window manager manages every window of `client` (lists it in
    /// _NET_CLIENT_LIST): only then can it be activated or listed.
    void waitUntilManaged(const TestClient& client);
    /// Asks the window manager to activate `window`, as a click on it would.
    void activate(xcb_window_t window);

    std::unique_ptr<XcbConnection> connection;
};

} // namespace larkvale::Support
