#pragma once

#include <memory>
#include <utility>

namespace larkvale {

/// For callbacks that may run after their owner is gone: work posted to the main queue, the
/// completion of a background task. A callback passed through guard() does nothing once the
/// Lifetime that made it is destroyed. The owner keeps the Lifetime as a member and calls
/// the guarded callbacks on the thread it is destroyed on (the main thread), so a callback
/// never sees its owner half torn down.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <class Callback> auto guard(Callback callback) const {
        return [alive = std::weak_ptr<const bool>(token_),
                callback = std::move(callback)](auto&&... args) {
            if (!alive.expired()) {
                callback(std::forward<decltype(args)>(args)...);
            }
        };
    }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

} // namespace larkvale
