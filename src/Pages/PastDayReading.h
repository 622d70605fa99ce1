#pragma once

#include "Collection/PastDay/PastDayReader.h"
#include "Core/PastDayHistory.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/DateInterval.h"
#include "Platform/MainQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace larkvale {

/// A window of the past read for a page without the main thread ever waiting: each read
/// runs elsewhere and hands its result to `done` on the main thread. Both reads always
/// answer once.
class PastDayReading {
public:
    using HistoryDone = std::function<void(PastDayHistory)>;
    /// None when the switches could not be read.
    using ChangesDone = std::function<void(std::optional<std::vector<FrontmostChange>>)>;

    virtual ~PastDayReading() = default;

    /// Whether the system keeps application switches at all (this desktop does not); cheap,
    /// and asked on the main thread.
    virtual bool canReadFrontmostChanges() const = 0;

    /// Display-on time, video and the applications used; the switches stay absent.
    virtual void readSystemHistory(const DateInterval& window, HistoryDone done) = 0;
    virtual void readFrontmostChanges(const DateInterval& window, ChangesDone done) = 0;
};

/// The reader's blocking reads on background threads.
class BackgroundPastDayReading final : public PastDayReading {
public:
    /// The reader is shared with every read still running, so it lives until the last one
    /// ends.
    BackgroundPastDayReading(std::shared_ptr<const PastDayReader> reader, BackgroundTasks& tasks,
                             MainQueue& mainQueue);

    bool canReadFrontmostChanges() const override;
    void readSystemHistory(const DateInterval& window, HistoryDone done) override;
    void readFrontmostChanges(const DateInterval& window, ChangesDone done) override;

private:
    std::shared_ptr<const PastDayReader> reader_;
    BackgroundTasks& tasks_;
    MainQueue& mainQueue_;
};

} // namespace larkvale
