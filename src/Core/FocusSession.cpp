#include "Core/FocusSession.h"

#include <algorithm>

namespace larkvale {

Date FocusSession::endAssumingNow(Date now) const {
    return end.value_or(std::max(now, start));
}

Seconds FocusSession::duration(Date now) const {
    return endAssumingNow(now) - start;
}

} // namespace larkvale
