#pragma once

#include "Core/EventKind.h"
#include "Core/EventType.h"
#include "Core/FocusFields.h"
#include "Core/SessionReasons.h"
#include "Platform/Date.h"
#include "Platform/JsonWriter.h"
#include "Platform/Uuid.h"

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace larkvale {

/// One row of the event log: something that happened at one instant.
struct Event {
    /// What an event is made of, named at each construction
    /// (`Event({.id = ..., .date = ..., .kind = ..., .app = ...})`): the four texts and the
    /// reasons sit side by side and are easily swapped when passed by position.
    struct Fields {
        Uuid id{};
        Date date{};
        std::optional<std::string> timezone{};
        EventKind kind{};
        std::optional<std::string> app{};
        std::optional<std::string> title{};
        std::optional<std::string> urlHost{};
        std::optional<std::string> documentPath{};
        std::optional<Uuid> sessionIdentifier{};
        std::optional<SessionStartReason> startReason{};
        std::optional<SessionEndReason> endReason{};
        bool isBlocked = false;
    };

    /// For a session start also the focus session's id; for a media start the media
    /// session's id.
    Uuid id;
    Date date;
    std::optional<std::string> timezone;
    EventKind kind;
    std::optional<std::string> app;
    std::optional<std::string> title;
    std::optional<std::string> urlHost;
    std::optional<std::string> documentPath;
    /// On a session end, the id of the session start it closes; on a media stop, the id of
    /// its media start.
    std::optional<Uuid> sessionIdentifier;
    std::optional<SessionStartReason> startReason;
    std::optional<SessionEndReason> endReason;
    /// The focus matched the blocklist; such a session start carries no focus texts.
    bool isBlocked = false;

    /// Texts are made valid UTF-8; an empty app, title, urlHost or documentPath becomes
    /// absent (an empty timezone is kept).
    explicit Event(Fields fields);

    EventType eventType() const;
    FocusFields focusFields() const;

    /// Optional keys only when present, "isBlocked" only when true. Dates lose their
    /// fraction of a second.
    void encode(JsonWriter& writer) const;
    /// "id", "date" and "kind" are required; texts are kept as stored, even when empty.
    /// Throws Json::DecodingError.
    static Event decode(const boost::json::object& record);

    bool operator==(const Event&) const = default;
};

} // namespace larkvale
