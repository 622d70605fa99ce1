#include "Platform/Linux/WaylandIdleNotification.h"

#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>

namespace larkvale {

namespace {

void extIdled(void* data, ext_idle_notification_v1*) {
    WaylandIdleNotification::idled(data, nullptr);
}
void extResumed(void* data, ext_idle_notification_v1*) {
    WaylandIdleNotification::resumed(data, nullptr);
}
void kdeIdled(void* data, org_kde_kwin_idle_timeout*) {
    WaylandIdleNotification::idled(data, nullptr);
}
void kdeResumed(void* data, org_kde_kwin_idle_timeout*) {
    WaylandIdleNotification::resumed(data, nullptr);
}

const ext_idle_notification_v1_listener extListener = {extIdled, extResumed};
const org_kde_kwin_idle_timeout_listener kdeListener = {kdeIdled, kdeResumed};

} // namespace

std::unique_ptr<WaylandIdleNotification>
WaylandIdleNotification::create(WaylandConnection& connection, std::chrono::milliseconds timeout) {
    wl_seat* seat = connection.seat();
    if (seat == nullptr) {
        return nullptr;
    }
    const auto milliseconds = static_cast<std::uint32_t>(timeout.count());
    std::unique_ptr<WaylandIdleNotification> created(new WaylandIdleNotification(connection));
    if (auto* notifier = static_cast<ext_idle_notifier_v1*>(connection.bind(
            ext_idle_notifier_v1_interface.name, &ext_idle_notifier_v1_interface, 1))) {
        created->notification_ =
            ext_idle_notifier_v1_get_idle_notification(notifier, milliseconds, seat);
        ext_idle_notifier_v1_destroy(notifier);
        ext_idle_notification_v1_add_listener(created->notification_, &extListener, created.get());
    } else if (auto* idle = static_cast<org_kde_kwin_idle*>(connection.bind(
                   org_kde_kwin_idle_interface.name, &org_kde_kwin_idle_interface, 1))) {
        created->kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(idle, seat, milliseconds);
        org_kde_kwin_idle_destroy(idle);
        org_kde_kwin_idle_timeout_add_listener(created->kdeTimeout_, &kdeListener, created.get());
    } else {
        return nullptr;
    }
    connection.flush();
    return created;
}

WaylandIdleNotification::WaylandIdleNotification(WaylandConnection& connection)
    : connection_(connection) {}

WaylandIdleNotification::~WaylandIdleNotification() {
    if (notification_ != nullptr) {
        ext_idle_notification_v1_destroy(notification_);
    }
    if (kdeTimeout_ != nullptr) {
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
    }
    connection_.flush();
}

const char* WaylandIdleNotification::protocol() const {
    return notification_ != nullptr ? "ext-idle-notify" : "kde-idle";
}

void WaylandIdleNotification::idled(void* data, void*) {
    static_cast<WaylandIdleNotification*>(data)->setIdle(true);
}

void WaylandIdleNotification::resumed(void* data, void*) {
    static_cast<WaylandIdleNotification*>(data)->setIdle(false);
}

} // namespace larkvale
