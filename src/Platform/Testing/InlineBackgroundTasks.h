#pragma once

#include "Platform/BackgroundTasks.h"

namespace larkvale {

/// Runs background work at once on the calling thread, for tests that want no threads.
class InlineBackgroundTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override { runWithoutEscape(work); }

private:
    // An escaping exception ends the program here too, as it does on a real thread, so a
    // test cannot pass on work that would crash in production.
    static void runWithoutEscape(const std::function<void()>& work) noexcept { work(); }
};

} // namespace larkvale
