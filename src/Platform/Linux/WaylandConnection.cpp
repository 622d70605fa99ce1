#include "Platform/Linux/WaylandConnection.h"

#include <QSocketNotifier>
#include <algorithm>
#include <wayland-client.h>

namespace larkvale {

namespace {

void addGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    auto& globals = *static_cast<std::vector<WaylandConnection::Global>*>(data);
    globals.push_back({name, interface, version});
}

void removeGlobal(void* data, wl_registry*, std::uint32_t name) {
    auto& globals = *static_cast<std::vector<WaylandConnection::Global>*>(data);
    std::erase_if(globals, [name](const auto& global) { return global.name == name; });
}

const wl_registry_listener registryListener = {addGlobal, removeGlobal};

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open(const char* display) {
    wl_display* connection = wl_display_connect(display);
    if (connection == nullptr) {
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> opened(new WaylandConnection(connection));
    if (!opened->roundtrip()) {
        return nullptr;
    }
    return opened;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, &globals_);
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

WaylandConnection::~WaylandConnection() {
    notifier_.reset();
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

std::optional<WaylandConnection::Global>
WaylandConnection::global(std::string_view interface) const {
    const auto found = std::ranges::find(globals_, interface, &Global::interface);
    return found != globals_.end() ? std::make_optional(*found) : std::nullopt;
}

void* WaylandConnection::bind(std::string_view interface, const wl_interface* type,
                              std::uint32_t version) {
    const auto offered = global(interface);
    if (!offered || isLost_) {
        return nullptr;
    }
    return wl_registry_bind(registry_, offered->name, type, std::min(version, offered->version));
}

wl_seat* WaylandConnection::seat() {
    if (seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(bind("wl_seat", &wl_seat_interface, 1));
    }
    return seat_;
}

void WaylandConnection::flush() {
    if (!isLost_ && wl_display_flush(display_) < 0 && errno != EAGAIN) {
        markLost();
    }
}

bool WaylandConnection::roundtrip() {
    if (isLost_ || wl_display_roundtrip(display_) < 0) {
        markLost();
        return false;
    }
    return true;
}

void WaylandConnection::readEvents() {
    if (isLost_) {
        return;
    }
    // The socket is readable, so reading does not wait.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            markLost();
            return;
        }
    }
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
        markLost();
        return;
    }
    flush();
}

void WaylandConnection::markLost() {
    if (isLost_) {
        return;
    }
    isLost_ = true;
    notifier_->setEnabled(false);
    lost_.emit();
}

} // namespace larkvale
