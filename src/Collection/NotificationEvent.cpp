#include "Collection/NotificationEvent.h"

#include "Platform/Uuid.h"

namespace larkvale {

Event notificationEvent(EventKind kind, Date date, LocalTimeZone& zone) {
    return Event({.id = Uuid::random(), .date = date, .timezone = zone.identifier(), .kind = kind});
}

} // namespace larkvale
