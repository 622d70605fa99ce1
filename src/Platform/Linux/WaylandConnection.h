#pragma once

#include "Platform/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_interface;
struct wl_seat;
class QSocketNotifier;

namespace larkvale {

/// Our own connection to the Wayland compositor (apart from the toolkit's), read on the
/// main thread: a socket notifier wakes the main loop when the compositor has written, and
/// the events go to the proxies' listeners there. Nothing here ever waits for an event
/// once the globals are known.
class WaylandConnection {
public:
    /// One global the compositor offers.
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    /// Connects to WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR or an absolute path) and
    /// learns the globals; none when there is no compositor.
    static std::unique_ptr<WaylandConnection> open(const char* display = nullptr);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    std::optional<Global> global(std::string_view interface) const;
    /// Binds the global at the lower of `version` and what the compositor offers; null
    /// when it is not offered.
    void* bind(std::string_view interface, const wl_interface* type, std::uint32_t version);
    /// The session's seat, bound on first use; null when there is none.
    wl_seat* seat();

    /// Sends what was asked; call after making requests outside an event handler.
    void flush();
    /// Waits until the compositor has handled everything sent so far (start-up and tests).
    bool roundtrip();
    /// The compositor closed the connection or broke the protocol: nothing more comes.
    const Signal<>& lost() const { return lost_; }
    bool isLost() const { return isLost_; }

private:
    explicit WaylandConnection(wl_display* display);
    void readEvents();
    void markLost();

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::vector<Global> globals_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool isLost_ = false;
    Emitter<> lost_;
};

} // namespace larkvale
