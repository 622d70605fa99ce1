#pragma once

#include "Platform/Linux/WaylandConnection.h"
#include "Support/TemporaryDirectory.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace larkvale::Support {

/// The compositor scripts/with-wayland started for this run.
enum class Compositor { sway, kwin, mutter };

/// A native Wayland window of its own process: the Qt test window, or foot (a terminal).
class WaylandClient {
public:
    /// The Qt test window with that application id and title.
    static std::unique_ptr<WaylandClient> window(const std::string& appId,
                                                 const std::string& title);
    /// foot with that application id and title.
    static std::unique_ptr<WaylandClient> terminal(const std::string& appId,
                                                   const std::string& title);
    ~WaylandClient();
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    const std::string& appId() const { return appId_; }
    /// The Qt window only: sends one command and waits until it was carried out.
    void command(const std::string& line);

private:
    WaylandClient(std::string appId, const std::vector<std::string>& arguments, bool talks);
    std::string readLine();

    std::string appId_;
    pid_t pid_ = 0;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
};

/// A test beside the compositor of scripts/with-wayland, with a Qt event loop to read our
/// own connection to it and desktop entries for the test clients.
class WaylandTest : public testing::Test {
protected:
    void SetUp() override;

    static Compositor compositor();
    /// Runs the event loop until `condition` holds (false after 20 s).
    bool waitUntil(const std::function<bool()>& condition);
    /// Makes the client's window the active one, as a click on it would.
    void activate(const WaylandClient& client);
    /// The data folder holding the test clients' desktop entries.
    std::filesystem::path dataDirectory() const { return data.path(); }

    std::unique_ptr<WaylandConnection> connection;
    TemporaryDirectory data;
};

} // namespace larkvale::Support
