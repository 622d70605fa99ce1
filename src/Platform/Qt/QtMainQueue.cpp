#include "Platform/Qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <unordered_map>

namespace larkvale {

namespace {

using namespace std::chrono_literals;

// Whole milliseconds, rounded up so that a timer never fires before its delay.
std::chrono::milliseconds timerMilliseconds(Seconds duration) {
    const auto rounded =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(duration, Seconds(0)));
    return std::min(rounded, std::chrono::milliseconds(INT_MAX));
}

// Qt's coarse timers may fire up to 5% early or late and its very coarse ones move to
// whole seconds; a timer gets that freedom only when its tolerance grants it.
Qt::TimerType repeatingTimerType(Seconds interval, Seconds tolerance) {
    if (interval < 1s) {
        return Qt::PreciseTimer;
    }
    if (tolerance >= 1s) {
        return Qt::VeryCoarseTimer;
    }
    return tolerance >= interval * 0.05 ? Qt::CoarseTimer : Qt::PreciseTimer;
}

} // namespace

/// Lives on the application's thread: receives posted work and Qt's timer events.
class QtMainQueue::Host final : public QObject {
public:
    Host() {
        auto* application = QCoreApplication::instance();
        if (application == nullptr || QThread::currentThread() != application->thread()) {
            throw std::logic_error("QtMainQueue needs the QCoreApplication and its thread");
        }
    }

    ~Host() override {
        // Taken out first: a timer's work may own Timer handles, which cancel into timers_.
        auto timers = std::move(timers_);
        timers_.clear();
    }

    Timer start(std::chrono::milliseconds interval, Qt::TimerType type, bool repeating,
                std::function<void()> work) {
        const int id = startTimer(interval, type);
        if (id == 0) {
            throw std::runtime_error("Qt could not start a timer");
        }
        auto timer = std::make_shared<QtTimer>(*this, id, repeating, std::move(work));
        timers_.emplace(id, timer);
        return Timer(timer);
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        const auto found = timers_.find(event->timerId());
        if (found == timers_.end()) {
            return;
        }
        // Held while firing: the work may cancel or drop its own handle.
        const auto timer = found->second;
        if (!timer->repeating) {
            stop(*timer);
        }
        timer->work();
    }

private:
    struct QtTimer final : Timer::Control {
        QtTimer(Host& owner, int timerId, bool repeats, std::function<void()> timerWork)
            : host(owner), id(timerId), repeating(repeats), work(std::move(timerWork)) {}

        void cancel() override { host.stop(*this); }
        bool isActive() const override { return active; }

        Host& host;
        const int id;
        const bool repeating;
        const std::function<void()> work;
        bool active = true;
    };

    // Killing the Qt timer also drops an activation already due at the same instant.
    void stop(QtTimer& timer) {
        if (timer.active) {
            timer.active = false;
            killTimer(timer.id);
            timers_.erase(timer.id);
        }
    }

    std::unordered_map<int, std::shared_ptr<QtTimer>> timers_;
};

QtMainQueue::QtMainQueue() : host_(std::make_unique<Host>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(std::function<void()> work) {
    QMetaObject::invokeMethod(
        host_.get(),
        [work = std::move(work)] {
            if (work) {
                work();
            }
        },
        Qt::QueuedConnection);
}

Timer QtMainQueue::postAfter(Seconds delay, std::function<void()> work) {
    // One-shot delays are deadlines (debounces, back-off, midnight): never early.
    return host_->start(timerMilliseconds(delay), Qt::PreciseTimer, false, std::move(work));
}

Timer QtMainQueue::scheduleRepeating(Seconds interval, Seconds tolerance,
                                     std::function<void()> work) {
    const auto milliseconds = timerMilliseconds(interval);
    if (milliseconds <= std::chrono::milliseconds(0)) {
        throw std::invalid_argument("a repeating timer needs a positive interval");
    }
    return host_->start(milliseconds, repeatingTimerType(interval, tolerance), true,
                        std::move(work));
}

bool QtMainQueue::isMainThread() const {
    return QThread::currentThread() == host_->thread();
}

} // namespace larkvale
