#include "Core/Event.h"

#include "Core/JSONCoding.h"
#include "Core/SanitizedText.h"
#include "Platform/Json.h"

namespace larkvale {

Event::Event(Fields fields)
    : id(fields.id), date(fields.date), timezone(sanitized(fields.timezone)), kind(fields.kind),
      sessionIdentifier(fields.sessionIdentifier), startReason(fields.startReason),
      endReason(fields.endReason), isBlocked(fields.isBlocked) {
    FocusFields focus(fields.app, fields.title, fields.urlHost, fields.documentPath);
    app = std::move(focus.app);
    title = std::move(focus.title);
    urlHost = std::move(focus.urlHost);
    documentPath = std::move(focus.documentPath);
}

EventType Event::eventType() const {
    return larkvale::eventType(kind);
}

FocusFields Event::focusFields() const {
    return FocusFields(app, title, urlHost, documentPath);
}

void Event::encode(JsonWriter& writer) const {
    writer.beginObject();
    JSONCoding::writeUuid(writer, "id", id);
    JSONCoding::writeDate(writer, "date", date);
    JSONCoding::writeOptional(writer, "timezone", timezone);
    JSONCoding::writeEnum(writer, "kind", kind);
    JSONCoding::writeOptional(writer, "app", app);
    JSONCoding::writeOptional(writer, "title", title);
    JSONCoding::writeOptional(writer, "urlHost", urlHost);
    JSONCoding::writeOptional(writer, "documentPath", documentPath);
    if (sessionIdentifier) {
        JSONCoding::writeUuid(writer, "sessionIdentifier", *sessionIdentifier);
    }
    if (startReason) {
        JSONCoding::writeEnum(writer, "startReason", *startReason);
    }
    if (endReason) {
        JSONCoding::writeEnum(writer, "endReason", *endReason);
    }
    if (isBlocked) {
        writer.field("isBlocked", true);
    }
    writer.endObject();
}

Event Event::decode(const boost::json::object& record) {
    Event event({
        .id = JSONCoding::requiredUuid(record, "id"),
        .date = JSONCoding::requiredDate(record, "date"),
        .timezone = Json::optionalString(record, "timezone"),
        .kind = JSONCoding::requiredEnum<EventKind>(record, "kind"),
        .sessionIdentifier = JSONCoding::optionalUuid(record, "sessionIdentifier"),
        .startReason = JSONCoding::optionalEnum<SessionStartReason>(record, "startReason"),
        .endReason = JSONCoding::optionalEnum<SessionEndReason>(record, "endReason"),
        .isBlocked = Json::optionalBool(record, "isBlocked").value_or(false),
    });
    // Stored texts are taken as they are: an empty one stays empty.
    event.app = Json::optionalString(record, "app");
    event.title = Json::optionalString(record, "title");
    event.urlHost = Json::optionalString(record, "urlHost");
    event.documentPath = Json::optionalString(record, "documentPath");
    return event;
}

} // namespace larkvale
