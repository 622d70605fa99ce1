#pragma once

#include "Collection/InputReading.h"
#include "Collection/InteractionSource.h"
#include "Platform/InputCounters.h"

#include <optional>

namespace larkvale {

/// How much the user typed, clicked, dragged, scrolled, moved the pointer and copied since
/// the previous poll, from the session's cumulative counters: individual input events are
/// never seen. Main thread only.
class InputCounterPoller final : public InteractionSource {
public:
    /// `counters` must outlive the poller.
    explicit InputCounterPoller(InputCounters& counters) : counters_(counters) {}

    /// All zero when there was no previous reading; then the deltas since the previous one.
    InteractionDeltas poll() override;

    /// At logging stop and when the user returns: the next poll takes a new baseline.
    void clearPreviousReading() { previousReading_.reset(); }
    const std::optional<InputReading>& previousReading() const { return previousReading_; }

private:
    InputReading read();

    InputCounters& counters_;
    std::optional<InputReading> previousReading_;
};

} // namespace larkvale
