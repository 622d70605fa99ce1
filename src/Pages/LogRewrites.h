#pragma once

#include "Platform/Signal.h"

namespace larkvale {

/// Tells every page that a purge has rewritten the logs and the day files: what a page read
/// from them before may hold rows that are gone now. Whoever runs a purge announces its end
/// here; pages that keep what they read drop it. Main thread only.
class LogRewrites {
public:
    LogRewrites() = default;
    LogRewrites(const LogRewrites&) = delete;
    LogRewrites& operator=(const LogRewrites&) = delete;

    /// Emitted after each purge has finished writing, with who ran it: that one already
    /// does what follows its own purge.
    const Signal<const void*>& rewritten() const { return rewritten_; }
    void announce(const void* by) { rewritten_.emit(by); }

private:
    Emitter<const void*> rewritten_;
};

} // namespace larkvale
