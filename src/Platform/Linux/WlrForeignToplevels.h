#pragma once

#include "Platform/Linux/Toplevels.h"
#include "Platform/Linux/WaylandConnection.h"

#include <map>
#include <memory>

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace larkvale {

/// The toplevels of a wlroots compositor (sway, Hyprland, labwc, river, Wayfire), from its
/// foreign-toplevel-management protocol: each window's application id, title and activated
/// state, applied at each "done". The protocol publishes no process.
class WlrForeignToplevels {
public:
    /// None when the compositor does not offer the protocol.
    static std::unique_ptr<WlrForeignToplevels> create(WaylandConnection& connection);
    ~WlrForeignToplevels();
    WlrForeignToplevels(const WlrForeignToplevels&) = delete;
    WlrForeignToplevels& operator=(const WlrForeignToplevels&) = delete;

    const Toplevels& toplevels() const { return toplevels_; }

    struct Handle {
        WlrForeignToplevels* owner = nullptr;
        zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
        Toplevel pending;
        bool activatedPending = false;
    };

    // The manager's events.
    static void toplevelAdded(void* data, zwlr_foreign_toplevel_manager_v1*,
                              zwlr_foreign_toplevel_handle_v1* proxy);
    static void finished(void* data, zwlr_foreign_toplevel_manager_v1*);

private:
    WlrForeignToplevels(WaylandConnection& connection, zwlr_foreign_toplevel_manager_v1* manager);
    void done(Handle& handle);
    void closed(Handle& handle);

    friend struct WlrHandleListener;

    WaylandConnection& connection_;
    zwlr_foreign_toplevel_manager_v1* manager_;
    std::map<std::uint64_t, std::unique_ptr<Handle>> handles_;
    std::uint64_t lastId_ = 0;
    Toplevels toplevels_;
    Connection lost_;
};

} // namespace larkvale
