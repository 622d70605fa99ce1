#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace larkvale {

bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    // Wakes the blocking wait below now and then, so that the deadline is noticed even
    // when no event arrives.
    QTimer wakeUp;
    wakeUp.start(std::chrono::milliseconds(10));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void processEventsFor(std::chrono::milliseconds duration) {
    const QDeadlineTimer deadline(duration);
    processEventsUntil([&] { return deadline.hasExpired(); }, duration * 2);
}

} // namespace larkvale
