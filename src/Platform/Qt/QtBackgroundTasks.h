#pragma once

#include "Platform/BackgroundTasks.h"

#include <QThreadPool>

namespace larkvale {

/// Background work on a thread pool of its own, so that nothing else in the process (Qt's
/// global pool) competes with it or outlives it.
class QtBackgroundTasks final : public BackgroundTasks {
public:
    QtBackgroundTasks() = default;
    /// Waits for the work already started or queued.
    ~QtBackgroundTasks() override;

    QtBackgroundTasks(const QtBackgroundTasks&) = delete;
    QtBackgroundTasks& operator=(const QtBackgroundTasks&) = delete;

    void run(std::function<void()> work) override;

private:
    QThreadPool pool_;
};

} // namespace larkvale
