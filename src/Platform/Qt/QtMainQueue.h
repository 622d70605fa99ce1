#pragma once

#include "Platform/MainQueue.h"

#include <memory>

namespace larkvale {

/// The main queue on Qt's event loop of the application's thread.
///
/// Construct it on that thread once the QCoreApplication exists, and let it outlive every
/// thread that posts to it.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;

    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    void post(std::function<void()> work) override;
    Timer postAfter(Seconds delay, std::function<void()> work) override;
    Timer scheduleRepeating(Seconds interval, Seconds tolerance,
                            std::function<void()> work) override;
    bool isMainThread() const override;

private:
    class Host;
    std::unique_ptr<Host> host_;
};

} // namespace larkvale
