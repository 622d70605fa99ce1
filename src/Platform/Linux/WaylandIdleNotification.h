#pragma once

#include "Platform/Linux/UserActivity.h"
#include "Platform/Linux/WaylandConnection.h"

#include <chrono>
#include <memory>

struct ext_idle_notification_v1;
struct org_kde_kwin_idle_timeout;

namespace larkvale {

/// The compositor's idle notification: the ext-idle-notify protocol where offered (sway
/// 1.8 and later, KWin, labwc, Hyprland), else KDE's idle protocol (KWin, older wlroots).
class WaylandIdleNotification final : public UserActivity {
public:
    /// None when the compositor offers neither protocol or has no seat.
    static std::unique_ptr<WaylandIdleNotification> create(WaylandConnection& connection,
                                                           std::chrono::milliseconds timeout);
    ~WaylandIdleNotification() override;

    /// Which protocol answers: "ext-idle-notify" or "kde-idle".
    const char* protocol() const;

    // The protocols' events.
    static void idled(void* data, void*);
    static void resumed(void* data, void*);

private:
    explicit WaylandIdleNotification(WaylandConnection& connection);

    WaylandConnection& connection_;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
};

} // namespace larkvale
