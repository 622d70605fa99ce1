#include "Components/Animation.h"

namespace larkvale {

double Animation::progress(Seconds elapsed) const {
    const Seconds running = elapsed - delay;
    if (running.count() < 0) {
        return 0;
    }
    if (!(duration.count() > 0) || running >= duration) {
        return 1;
    }
    return curve.value(running / duration);
}

} // namespace larkvale
