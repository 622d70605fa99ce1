#pragma once

#include "Platform/InputCounters.h"
#include "Platform/Signal.h"

#include <cstdint>

namespace larkvale {

/// Whether the user is giving input, as a desktop tells a client that may not see the
/// input itself: idle once no input came for the watch's time-out, active again at the next
/// input. Main thread only.
class UserActivity {
public:
    UserActivity() = default;
    UserActivity(const UserActivity&) = delete;
    UserActivity& operator=(const UserActivity&) = delete;
    virtual ~UserActivity() = default;

    bool isIdle() const { return isIdle_; }
    /// How often the user came back from idle since the watch began.
    std::uint32_t resumptions() const { return resumptions_; }
    const Signal<>& changed() const { return changed_; }

protected:
    void setIdle(bool idle);

private:
    bool isIdle_ = false;
    std::uint32_t resumptions_ = 0;
    Emitter<> changed_;
};

/// The input counters of a desktop that tells only whether the user is active (Wayland):
/// the kinds of input are never counted, and neither is pointer travel or the clipboard,
/// but the activity counter grows at each read that saw input (the user active now, or back
/// since the read before), so a second with input still counts as one.
class ActivityInputCounters final : public InputCounters {
public:
    /// `activity` outlives this object.
    explicit ActivityInputCounters(UserActivity& activity) : activity_(activity) {}

    std::uint32_t eventSourceCounter(InputEventType) override { return 0; }
    ScreenPoint mouseLocation() override { return {}; }
    std::int64_t pasteboardChangeCount() override { return 0; }
    std::uint32_t unattributedInputCounter() override;

private:
    UserActivity& activity_;
    std::uint32_t counter_ = 0;
    std::uint32_t resumptionsSeen_ = 0;
};

} // namespace larkvale
