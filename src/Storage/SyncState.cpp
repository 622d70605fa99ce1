#include "Storage/SyncState.h"

#include "Platform/Json.h"

#include <string>

namespace larkvale {

namespace {

constexpr std::string_view eventsIdentifierKey = "eventsFileIdentifier";
constexpr std::string_view minutesIdentifierKey = "minutesFileIdentifier";

// Offsets and inode numbers may use all 64 unsigned bits.
std::optional<std::uint64_t> optionalUnsigned(const boost::json::object& object,
                                              std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value != nullptr && value->is_uint64()) {
        return value->get_uint64();
    }
    const auto number = Json::optionalInt64(object, key);
    if (number && *number < 0) {
        throw Json::DecodingError("negative value for key \"" + std::string(key) + "\"");
    }
    return number ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(*number))
                  : std::nullopt;
}

} // namespace

LogSyncState SyncState::of(SyncedLog log) const {
    if (log == SyncedLog::events) {
        return {eventsCursor, rewriteGeneration, eventsFileIdentifier};
    }
    return {minutesCursor, minutesRewriteGeneration, minutesFileIdentifier};
}

void SyncState::set(SyncedLog log, const LogSyncState& half) {
    if (log == SyncedLog::events) {
        eventsCursor = half.cursor;
        rewriteGeneration = half.generation;
        eventsFileIdentifier = half.fileIdentifier;
    } else {
        minutesCursor = half.cursor;
        minutesRewriteGeneration = half.generation;
        minutesFileIdentifier = half.fileIdentifier;
    }
}

void SyncState::encode(JsonWriter& writer) const {
    writer.beginObject()
        .field("eventsCursor", eventsCursor)
        .field("minutesCursor", minutesCursor)
        .field("rewriteGeneration", rewriteGeneration)
        .field("minutesRewriteGeneration", minutesRewriteGeneration);
    if (eventsFileIdentifier) {
        writer.field(eventsIdentifierKey, *eventsFileIdentifier);
    }
    if (minutesFileIdentifier) {
        writer.field(minutesIdentifierKey, *minutesFileIdentifier);
    }
    writer.endObject();
}

SyncState SyncState::decode(const boost::json::object& object) {
    SyncState state(optionalUnsigned(object, "eventsCursor").value_or(0),
                    optionalUnsigned(object, "minutesCursor").value_or(0),
                    Json::optionalInt64(object, "rewriteGeneration").value_or(0),
                    Json::optionalInt64(object, "minutesRewriteGeneration").value_or(0));
    state.eventsFileIdentifier = optionalUnsigned(object, eventsIdentifierKey);
    state.minutesFileIdentifier = optionalUnsigned(object, minutesIdentifierKey);
    return state;
}

} // namespace larkvale
