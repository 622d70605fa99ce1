#include "Platform/Linux/WlrForeignToplevels.h"

#include "Platform/Text.h"
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

#include <cstring>

namespace larkvale {

struct WlrHandleListener {
    using Handle = WlrForeignToplevels::Handle;
    static Handle& of(void* data) { return *static_cast<Handle*>(data); }

    static void title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* text) {
        of(data).pending.title = Text::sanitizedUtf8(text != nullptr ? text : "");
    }
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* text) {
        of(data).pending.appId = Text::sanitizedUtf8(text != nullptr ? text : "");
    }
    static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
        bool activated = false;
        const auto* items = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
            activated = activated || items[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        }
        of(data).activatedPending = activated;
    }
    static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
        of(data).owner->done(of(data));
    }
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
        of(data).owner->closed(of(data));
    }
    static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    static constexpr zwlr_foreign_toplevel_handle_v1_listener listener = {
        title, appId, outputEnter, outputLeave, state, done, closed, parent};
};

namespace {

const zwlr_foreign_toplevel_manager_v1_listener managerListener = {
    &WlrForeignToplevels::toplevelAdded, &WlrForeignToplevels::finished};

} // namespace

std::unique_ptr<WlrForeignToplevels> WlrForeignToplevels::create(WaylandConnection& connection) {
    auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        connection.bind(zwlr_foreign_toplevel_manager_v1_interface.name,
                        &zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (manager == nullptr) {
        return nullptr;
    }
    std::unique_ptr<WlrForeignToplevels> created(new WlrForeignToplevels(connection, manager));
    // The windows already open arrive now, so the first answer is the desktop as it is.
    connection.roundtrip();
    return created;
}

WlrForeignToplevels::WlrForeignToplevels(WaylandConnection& connection,
                                         zwlr_foreign_toplevel_manager_v1* manager)
    : connection_(connection), manager_(manager) {
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &managerListener, this);
    lost_ = connection_.lost().connect([this] { toplevels_.clear(); });
}

WlrForeignToplevels::~WlrForeignToplevels() {
    for (auto& [id, handle] : handles_) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle->proxy);
    }
    if (manager_ != nullptr) {
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    }
    connection_.flush();
}

void WlrForeignToplevels::toplevelAdded(void* data, zwlr_foreign_toplevel_manager_v1*,
                                        zwlr_foreign_toplevel_handle_v1* proxy) {
    auto& self = *static_cast<WlrForeignToplevels*>(data);
    auto handle = std::make_unique<Handle>();
    handle->owner = &self;
    handle->proxy = proxy;
    handle->pending.id = ++self.lastId_;
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &WlrHandleListener::listener, handle.get());
    self.handles_.emplace(handle->pending.id, std::move(handle));
}

void WlrForeignToplevels::finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto& self = *static_cast<WlrForeignToplevels*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self.manager_);
    self.manager_ = nullptr;
}

void WlrForeignToplevels::done(Handle& handle) {
    toplevels_.update(handle.pending);
    const auto active = toplevels_.active();
    if (handle.activatedPending) {
        toplevels_.activate(handle.pending.id);
    } else if (active && active->id == handle.pending.id) {
        toplevels_.activate(std::nullopt);
    }
}

void WlrForeignToplevels::closed(Handle& handle) {
    const std::uint64_t id = handle.pending.id;
    zwlr_foreign_toplevel_handle_v1_destroy(handle.proxy);
    toplevels_.remove(id);
    handles_.erase(id);
}

} // namespace larkvale
