#include "Platform/Qt/BoottimeTimers.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <sys/timerfd.h>
#include <unistd.h>
#include <unordered_map>

namespace larkvale {

namespace {

// timerfd disarms on a zero value: the shortest delay is one nanosecond.
itimerspec oneShot(Seconds delay) {
    const auto nanoseconds = std::max<std::int64_t>(
        1, std::chrono::ceil<std::chrono::nanoseconds>(std::max(delay, Seconds(0))).count());
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    spec.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    return spec;
}

std::chrono::milliseconds fallbackMilliseconds(Seconds delay) {
    const auto rounded = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Seconds(0)));
    return std::min(rounded, std::chrono::milliseconds(INT_MAX));
}

} // namespace

struct BoottimeTimers::Shared {
    // Parent of every notifier, so none outlives the timers.
    QObject host;
    std::unordered_map<const Pending*, std::shared_ptr<Pending>> pending;
};

class BoottimeTimers::Pending final : public Timer::Control {
public:
    Pending(std::weak_ptr<Shared> owner, std::function<void()> work)
        : owner_(std::move(owner)), work_(std::move(work)) {}
    ~Pending() override { stop(); }

    void start(QObject& host, Seconds delay) {
        fd_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        const itimerspec spec = oneShot(delay);
        if (fd_ >= 0 && timerfd_settime(fd_, 0, &spec, nullptr) == 0) {
            notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, &host);
            QObject::connect(notifier_.data(), &QSocketNotifier::activated, &host,
                             [this] { fire(); });
            return;
        }
        // Out of descriptors, or a kernel without the boot-time clock: a monotonic timer
        // still takes the toast away, only late after a suspend.
        closeDescriptor();
        fallback_ = new QTimer(&host);
        fallback_->setSingleShot(true);
        fallback_->setTimerType(Qt::PreciseTimer);
        QObject::connect(fallback_.data(), &QTimer::timeout, &host, [this] { fire(); });
        fallback_->start(fallbackMilliseconds(delay));
    }

    void cancel() override {
        const auto self = release();
        stop();
    }

    bool isActive() const override { return active_; }

private:
    void fire() {
        if (!active_) {
            return;
        }
        std::uint64_t expirations = 0;
        if (fd_ >= 0 && ::read(fd_, &expirations, sizeof expirations) < 0 && errno == EAGAIN) {
            return; // woken without an expiry
        }
        // Kept alive until the work is done: the owner drops its reference now.
        const auto self = release();
        stop();
        work_();
    }

    std::shared_ptr<Pending> release() {
        std::shared_ptr<Pending> self;
        if (auto owner = owner_.lock()) {
            const auto found = owner->pending.find(this);
            if (found != owner->pending.end()) {
                self = std::move(found->second);
                owner->pending.erase(found);
            }
        }
        return self;
    }

    // Notifiers are deleted later: this may run inside the notifier's own signal.
    void stop() {
        active_ = false;
        if (notifier_) {
            notifier_->setEnabled(false);
            notifier_->deleteLater();
            notifier_.clear();
        }
        if (fallback_) {
            fallback_->stop();
            fallback_->deleteLater();
            fallback_.clear();
        }
        closeDescriptor();
    }

    void closeDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    std::weak_ptr<Shared> owner_;
    std::function<void()> work_;
    int fd_ = -1;
    QPointer<QSocketNotifier> notifier_;
    QPointer<QTimer> fallback_;
    bool active_ = true;
};

BoottimeTimers::BoottimeTimers() : shared_(std::make_shared<Shared>()) {
    auto* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        throw std::logic_error("BoottimeTimers needs the QCoreApplication and its thread");
    }
}

BoottimeTimers::~BoottimeTimers() {
    // Taken out first: a pending timer's work may own handles that cancel into the map.
    auto pending = std::move(shared_->pending);
    shared_->pending.clear();
    pending.clear();
}

Timer BoottimeTimers::after(Seconds delay, std::function<void()> work) {
    auto pending = std::make_shared<Pending>(shared_, std::move(work));
    shared_->pending.emplace(pending.get(), pending);
    pending->start(shared_->host, delay);
    return Timer(pending);
}

} // namespace larkvale
