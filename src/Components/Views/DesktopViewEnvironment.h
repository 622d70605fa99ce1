#pragma once

#include "Components/ViewEnvironment.h"
#include "Platform/Environment.h"
#include "Platform/MainQueue.h"

#include <QString>
#include <memory>

namespace larkvale {

namespace detail {

class DesktopSettingsWatcher;

struct DesktopEnvironmentParts {
    explicit DesktopEnvironmentParts(MainQueue& queue);
    FrameTicker ticker_;
};

} // namespace detail

/// The view environment of the running desktop.
///
/// Appearance: the settings portal's colour scheme, followed live; without a preference, a
/// GTK theme named dark (portal or GTK_THEME) or a dark window colour in the toolkit's
/// palette as it was when the environment was made (the application then paints from its
/// own, see ApplicationAppearance). Reduce
/// Motion: LARKVALE_REDUCE_MOTION ("1" or "0") over the desktop's own switch (GNOME's
/// enable-animations, KDE's animation factor). Accent: that palette's highlight. The portal
/// is read without blocking: until its replies arrive the fallbacks decide.
///
/// Create on the main thread once the QApplication exists.
class DesktopViewEnvironment final : private detail::DesktopEnvironmentParts,
                                     public ViewEnvironment {
public:
    static constexpr auto portalService = "org.freedesktop.portal.Desktop";

    /// `service` names the settings portal on the session bus (tests give their own).
    DesktopViewEnvironment(MainQueue& queue, const Clock& clock, const Environment& process,
                           const QString& service = QString::fromLatin1(portalService));
    ~DesktopViewEnvironment() override;

    /// Portal replies still awaited from the first read.
    int pendingReads() const;

private:
    void refresh();

    std::unique_ptr<detail::DesktopSettingsWatcher> watcher_;
};

} // namespace larkvale
