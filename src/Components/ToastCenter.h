#pragma once

#include "Platform/ContinuousTimers.h"
#include "Platform/Published.h"
#include "Platform/Timer.h"

#include <optional>
#include <string>

namespace larkvale {

/// The short confirmation floating at the bottom of the main window. One toast shows at a
/// time, for three seconds; at most one waits behind it, and a newer one replaces it
/// unseen.
///
/// The display time runs on a continuous clock: a toast whose seconds pass while the
/// machine sleeps is gone on wake. Only one timer is ever live, and a replaced timer is
/// cancelled before it could clear a newer toast. Main thread only.
class ToastCenter {
public:
    static constexpr Seconds displayDuration{3};

    explicit ToastCenter(ContinuousTimers& timers);
    ToastCenter(const ToastCenter&) = delete;
    ToastCenter& operator=(const ToastCenter&) = delete;

    /// The text on screen, none while no toast shows.
    const Published<std::optional<std::string>>& message() const { return message_; }
    /// The one text waiting for the current toast to go.
    const std::optional<std::string>& pendingMessage() const { return pending_; }
    bool isTimerRunning() const { return dismissTask_.isActive(); }

    /// Shows `text` at once when no toast shows; otherwise it waits (replacing any text
    /// already waiting) and the current toast keeps its time.
    void show(std::string text);

private:
    void present(std::string text);
    void dismiss();

    ContinuousTimers& timers_;
    Publisher<std::optional<std::string>> message_;
    std::optional<std::string> pending_;
    Timer dismissTask_;
};

} // namespace larkvale
