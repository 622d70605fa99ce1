#include "Components/FrameTicker.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace larkvale {

struct FrameTicker::Shared : std::enable_shared_from_this<FrameTicker::Shared> {
    Shared(MainQueue& q, std::function<Seconds()> clock, Seconds frameInterval)
        : queue(q), monotonicNow(std::move(clock)), interval(frameInterval) {}

    MainQueue& queue;
    std::function<Seconds()> monotonicNow;
    Seconds interval;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Frame>>> frames;
    std::uint64_t nextId = 1;
    Timer timer;

    void start() {
        if (timer.isActive()) {
            return;
        }
        timer = queue.scheduleRepeating(interval, Seconds(0), [weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->tick();
            }
        });
    }

    void remove(std::uint64_t id) {
        std::erase_if(frames, [id](const auto& entry) { return entry.first == id; });
        if (frames.empty()) {
            timer.cancel();
        }
    }

    void tick() {
        const Seconds now = monotonicNow();
        // A copy: callbacks may subscribe or cancel while we walk.
        const auto current = frames;
        for (const auto& [id, frame] : current) {
            const bool stillSubscribed = std::any_of(
                frames.begin(), frames.end(), [id = id](const auto& e) { return e.first == id; });
            if (stillSubscribed) {
                (*frame)(now);
            }
        }
    }
};

FrameTicker::FrameTicker(MainQueue& queue, std::function<Seconds()> monotonicNow, Seconds interval)
    : shared_(std::make_shared<Shared>(queue, std::move(monotonicNow), interval)) {}

FrameTicker::~FrameTicker() {
    shared_->timer.cancel();
}

FrameSubscription FrameTicker::subscribe(Frame frame) {
    const auto id = shared_->nextId++;
    shared_->frames.emplace_back(id, std::make_shared<Frame>(std::move(frame)));
    shared_->start();
    return FrameSubscription(shared_, id);
}

bool FrameTicker::isRunning() const {
    return shared_->timer.isActive();
}

std::size_t FrameTicker::subscriberCount() const {
    return shared_->frames.size();
}

Seconds FrameTicker::now() const {
    return shared_->monotonicNow();
}

Seconds FrameTicker::steadyTime() {
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch());
}

FrameSubscription::FrameSubscription(FrameSubscription&& other) noexcept
    : shared_(std::move(other.shared_)), id_(std::exchange(other.id_, 0)) {}

FrameSubscription& FrameSubscription::operator=(FrameSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        shared_ = std::move(other.shared_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void FrameSubscription::cancel() {
    if (const auto shared = shared_.lock(); shared && id_ != 0) {
        shared->remove(id_);
    }
    shared_.reset();
    id_ = 0;
}

bool FrameSubscription::isActive() const {
    const auto shared = shared_.lock();
    return shared && std::any_of(shared->frames.begin(), shared->frames.end(),
                                 [this](const auto& e) { return e.first == id_; });
}

} // namespace larkvale
