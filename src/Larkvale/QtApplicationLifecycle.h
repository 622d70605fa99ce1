#pragma once

#include "Platform/DesktopActions.h"

#include <QObject>

namespace larkvale {

/// The Qt application's activation and quit. Made on the main thread after the application
/// object.
class QtApplicationLifecycle final : public ApplicationLifecycle {
public:
    QtApplicationLifecycle();

    const Signal<>& didBecomeActive() const override { return didBecomeActive_; }
    /// Quits the event loop; the usual termination (aboutToQuit) follows.
    void terminate() override;

private:
    Emitter<> didBecomeActive_;
    bool isActive_ = false;
    // Owns the connection to the application's state changes.
    QObject context_;
};

} // namespace larkvale
