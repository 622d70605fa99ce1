#include "Core/MediaSession.h"

#include <algorithm>

namespace larkvale {

Date MediaSession::endAssumingNow(Date now) const {
    return end.value_or(std::max(now, start));
}

bool MediaSession::covers(Date date, Date now) const {
    return start <= date && date < endAssumingNow(now);
}

} // namespace larkvale
