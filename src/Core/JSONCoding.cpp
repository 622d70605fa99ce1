#include "Core/JSONCoding.h"

#include "Platform/Iso8601.h"

namespace larkvale::JSONCoding {

namespace {

bool isAbsent(const boost::json::object& record, std::string_view key) {
    const auto* found = record.if_contains(key);
    return found == nullptr || found->is_null();
}

std::string keyed(std::string_view what, std::string_view key) {
    return std::string(what) + " for key \"" + std::string(key) + "\"";
}

} // namespace

void writeDate(JsonWriter& writer, std::string_view key, Date date) {
    // Written clamped, it would read back as another date.
    if (!Iso8601::isRepresentable(date)) {
        throw JsonEncodingError("date outside the years 0000 to 9999 for key \"" +
                                std::string(key) + "\"");
    }
    writer.field(key, Iso8601::format(date));
}

void writeUuid(JsonWriter& writer, std::string_view key, const Uuid& uuid) {
    writer.field(key, uuid.string());
}

Date requiredDate(const boost::json::object& record, std::string_view key) {
    const auto text = Json::requiredString(record, key);
    if (auto parsed = Iso8601::parse(text)) {
        return *parsed;
    }
    throw Json::DecodingError(keyed("malformed date \"" + text + "\"", key));
}

Date scanDate(JsonScanner& scanner) {
    if (auto parsed = Iso8601::parse(scanner.string())) {
        return *parsed;
    }
    throw JsonScanner::Mismatch();
}

std::optional<Date> optionalDate(const boost::json::object& record, std::string_view key) {
    if (isAbsent(record, key)) {
        return std::nullopt;
    }
    return requiredDate(record, key);
}

Uuid requiredUuid(const boost::json::object& record, std::string_view key) {
    const auto text = Json::requiredString(record, key);
    if (auto parsed = Uuid::parse(text)) {
        return *parsed;
    }
    throw Json::DecodingError(keyed("malformed UUID \"" + text + "\"", key));
}

std::optional<Uuid> optionalUuid(const boost::json::object& record, std::string_view key) {
    if (isAbsent(record, key)) {
        return std::nullopt;
    }
    return requiredUuid(record, key);
}

} // namespace larkvale::JSONCoding
