#pragma once

#include "Core/Event.h"
#include "Core/EventKind.h"
#include "Platform/Date.h"
#include "Platform/LocalTimeZone.h"

namespace larkvale {

/// An event of the desktop's own (sleep, lock, logging started): a new id, its date, the zone
/// set now, and nothing but its kind.
Event notificationEvent(EventKind kind, Date date, LocalTimeZone& zone);

} // namespace larkvale
