#include "Core/ContextMetric.h"

namespace larkvale {

std::string_view displayName(ContextMetric metric) {
    switch (metric) {
    case ContextMetric::keyPresses:
        return "Key presses";
    case ContextMetric::modifierPresses:
        return "Modifier key presses";
    case ContextMetric::clicks:
        return "Clicks";
    case ContextMetric::drags:
        return "Drags";
    case ContextMetric::scrollTicks:
        return "Scroll ticks";
    case ContextMetric::mouseDistance:
        return "Mouse distance";
    case ContextMetric::pasteboardChanges:
        return "Clipboard changes";
    case ContextMetric::inputActivity:
        return "Seconds with any input";
    case ContextMetric::focusedRole:
        return "Focused element type";
    case ContextMetric::charactersAdded:
        return "Characters added";
    case ContextMetric::foregroundAudio:
        return "Session app playing audio";
    case ContextMetric::foregroundVideo:
        return "Session app playing video";
    }
    return {};
}

bool canBeDisabled(ContextMetric metric) {
    return metric != ContextMetric::inputActivity;
}

bool requiresAccessibility(ContextMetric metric) {
    return metric == ContextMetric::focusedRole || metric == ContextMetric::charactersAdded;
}

} // namespace larkvale
