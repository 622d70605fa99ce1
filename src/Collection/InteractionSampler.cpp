#include "Collection/InteractionSampler.h"

namespace larkvale {

InteractionSampler::InteractionSampler(InteractionSource& counters, SessionTracker& sessions)
    : counters_(counters), sessions_(sessions) {}

void InteractionSampler::poll(Date at) {
    const InteractionDeltas deltas = counters_.poll();
    inputSinceFocusSample_ = inputSinceFocusSample_ || deltas.hasInput();
    sessions_.recordInteraction(deltas, at);
}

} // namespace larkvale
