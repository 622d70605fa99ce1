#pragma once

#include "Components/Appearance.h"
#include "Components/FrameTicker.h"
#include "Platform/Clock.h"
#include "Platform/Signal.h"

namespace larkvale {

/// What the desktop tells every component: how to draw and whether to move.
struct EnvironmentValues {
    Appearance appearance = Appearance::light;
    bool reduceMotion = false;
    /// The desktop's highlight colour.
    Color accent = Theme{}.accent;

    Theme theme() const { return {appearance, accent}; }

    friend bool operator==(const EnvironmentValues&, const EnvironmentValues&) = default;
};

/// The one place components read the desktop's appearance, Reduce Motion, the wall clock
/// and the shared frame ticker from. The desktop implementation follows the desktop's
/// settings; tests and the gallery use a fake they set by hand. The display scale is not
/// here: it belongs to the surface being painted, and views read it from the painter.
///
/// Main thread only.
class ViewEnvironment {
public:
    virtual ~ViewEnvironment() = default;
    ViewEnvironment(const ViewEnvironment&) = delete;
    ViewEnvironment& operator=(const ViewEnvironment&) = delete;

    const EnvironmentValues& values() const { return values_; }
    Appearance appearance() const { return values_.appearance; }
    bool reduceMotion() const { return values_.reduceMotion; }
    Theme theme() const { return values_.theme(); }

    /// The wall clock: what the shimmer's phase and any shown time read.
    const Clock& clock() const { return clock_; }
    FrameTicker& frames() const { return frames_; }

    /// Emitted after the values changed, with the new values; only the environment emits.
    const Signal<const EnvironmentValues&>& changed() const { return changed_; }

protected:
    ViewEnvironment(const Clock& clock, FrameTicker& frames, EnvironmentValues initial)
        : clock_(clock), frames_(frames), values_(initial) {}

    /// Stores new values and announces them; equal values are no change.
    void update(const EnvironmentValues& values) {
        if (values == values_) {
            return;
        }
        values_ = values;
        changed_.emit(values_);
    }

private:
    const Clock& clock_;
    FrameTicker& frames_;
    EnvironmentValues values_;
    Emitter<const EnvironmentValues&> changed_;
};

} // namespace larkvale
