#include "Core/Event.h"

#include "Core/JSONCoding.h"
#include "Core/SanitizedText.h"
#include "Platform/Json.h"

namespace larkvale {

Event::Event(Uuid givenId, Date givenDate, const std::optional<std::string>& givenTimezone,
             EventKind givenKind, const std::optional<std::string>& givenApp,
             const std::optional<std::string>& givenTitle,
             const std::optional<std::string>& givenUrlHost,
             const std::optional<std::string>& givenDocumentPath,
             std::optional<Uuid> givenSessionIdentifier,
             std::optional<SessionStartReason> givenStartReason,
             std::optional<SessionEndReason> givenEndReason, bool givenIsBlocked)
    : id(givenId), date(givenDate), timezone(sanitized(givenTimezone)), kind(givenKind),
      sessionIdentifier(givenSessionIdentifier), startReason(givenStartReason),
      endReason(givenEndReason), isBlocked(givenIsBlocked) {
    FocusFields fields(givenApp, givenTitle, givenUrlHost, givenDocumentPath);
    app = std::move(fields.app);
    title = std::move(fields.title);
    urlHost = std::move(fields.urlHost);
    documentPath = std::move(fields.documentPath);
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
    Event event(JSONCoding::requiredUuid(record, "id"), JSONCoding::requiredDate(record, "date"),
                Json::optionalString(record, "timezone"),
                JSONCoding::requiredEnum<EventKind>(record, "kind"), std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, JSONCoding::optionalUuid(record, "sessionIdentifier"),
                JSONCoding::optionalEnum<SessionStartReason>(record, "startReason"),
                JSONCoding::optionalEnum<SessionEndReason>(record, "endReason"),
                Json::optionalBool(record, "isBlocked").value_or(false));
    // Stored texts are taken as they are: an empty one stays empty.
    event.app = Json::optionalString(record, "app");
    event.title = Json::optionalString(record, "title");
    event.urlHost = Json::optionalString(record, "urlHost");
    event.documentPath = Json::optionalString(record, "documentPath");
    return event;
}

} // namespace larkvale
