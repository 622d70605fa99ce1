#pragma once

#include "Platform/BackgroundResult.h"
#include "Platform/MainQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace larkvale {

/// Runs work off the main thread (loading days, deriving, pruning, uploads, HTTP).
class BackgroundTasks {
public:
    virtual ~BackgroundTasks() = default;

    /// Runs `work` on some background thread. `work` must not let an exception escape
    /// (runInBackground catches them); one that does ends the program.
    virtual void run(std::function<void()> work) = 0;
};

namespace detail {

template <class Work> using BackgroundValue = std::remove_cvref_t<std::invoke_result_t<Work&>>;

template <class Work> BackgroundResult<BackgroundValue<Work>> captureResult(Work& work) {
    using Value = BackgroundValue<Work>;
    try {
        if constexpr (std::is_void_v<Value>) {
            work();
            return BackgroundResult<void>();
        } else {
            return BackgroundResult<Value>(work());
        }
    } catch (...) {
        return BackgroundResult<Value>(std::current_exception());
    }
}

} // namespace detail

/// Runs `work()` in the background, then `completion(BackgroundResult<R>)` on the main
/// thread through `mainQueue.post`, where R is what `work` returns. An exception thrown by
/// `work` reaches the completion inside the result (`value()` rethrows it).
///
/// `work` and its captures are released on the background thread, `completion` and its
/// captures on the main thread. Both queues must outlive the work; a completion that may
/// outrun its owner captures a weak reference.
template <class Work, class Completion>
void runInBackground(BackgroundTasks& tasks, MainQueue& mainQueue, Work work,
                     Completion completion) {
    using Value = detail::BackgroundValue<Work>;
    struct Job {
        std::optional<Work> work;
        Completion completion;
        std::optional<BackgroundResult<Value>> result;
    };
    // Shared because std::function needs copyable callables and the result may be move-only.
    auto job = std::make_shared<Job>(Job{std::move(work), std::move(completion), std::nullopt});
    tasks.run([job = std::move(job), &mainQueue]() mutable {
        job->result.emplace(detail::captureResult(*job->work));
        job->work.reset();
        // The job moves on, so the background side keeps no reference to the completion.
        mainQueue.post([job = std::move(job)] { job->completion(std::move(*job->result)); });
    });
}

} // namespace larkvale
