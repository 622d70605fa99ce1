#pragma once

#include "Core/RawValue.h"
#include "Platform/Date.h"
#include "Platform/Json.h"
#include "Platform/JsonScanner.h"
#include "Platform/JsonWriter.h"
#include "Platform/Uuid.h"

#include <boost/json/object.hpp>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace larkvale {

/// The one coding of the records the storage directory keeps (log lines, day files,
/// settings): dates as "YYYY-MM-DDTHH:MM:SSZ" floored to the second, UUIDs upper case,
/// enumerations as their raw strings.
///
/// A record type `R` takes part with `void encode(JsonWriter&) const` (one JSON object)
/// and `static R decode(const boost::json::object&)`, or the same with a DecodingContext
/// (throws Json::DecodingError).
namespace JSONCoding {

/// What reading a record may take from outside it, given by whoever reads: a session minute
/// or sample without a "timezone" takes `currentTimeZone`, the zone current where it is
/// read (left empty, the zone stays unknown). Nothing is read from the process.
struct DecodingContext {
    std::string currentTimeZone;
};

/// A record whose reading takes a DecodingContext: `static R decode(const
/// boost::json::object&, const DecodingContext&)`.
template <class R>
concept DecodableInContext = requires(const boost::json::object& o, const DecodingContext& c) {
    { R::decode(o, c) } -> std::same_as<R>;
};

template <class R>
concept Codable = requires(const R& record, JsonWriter& writer) {
    record.encode(writer);
}
&&(DecodableInContext<R> || requires(const boost::json::object& o) {
    { R::decode(o) } -> std::same_as<R>;
});

/// A record that can also be read in the form its `encode` writes, quickly and without
/// building a document: `static R scan(JsonScanner&)`, which throws JsonScanner::Mismatch on
/// any other form. Whole texts are then read through it first and through `decode` when it
/// does not match, so both must read that form alike.
template <class R>
concept Scannable = requires(JsonScanner& scanner) {
    { R::scan(scanner) } -> std::same_as<R>;
};

// Writing fields.
/// Throws JsonEncodingError for a date outside the years 0000 to 9999.
void writeDate(JsonWriter& writer, std::string_view key, Date date);
/// The field only when `value` holds one: an absent one is left out, never written as null.
template <class T>
void writeOptional(JsonWriter& writer, std::string_view key, const std::optional<T>& value) {
    if (value) {
        writer.field(key, *value);
    }
}
void writeUuid(JsonWriter& writer, std::string_view key, const Uuid& uuid);
template <RawRepresentable E> void writeEnum(JsonWriter& writer, std::string_view key, E value) {
    writer.field(key, rawValue(value));
}

// Reading fields: a missing or null optional key gives no value; a required key that is
// missing, or any present value that is malformed, throws Json::DecodingError.
Date requiredDate(const boost::json::object& record, std::string_view key);
std::optional<Date> optionalDate(const boost::json::object& record, std::string_view key);
Uuid requiredUuid(const boost::json::object& record, std::string_view key);
std::optional<Uuid> optionalUuid(const boost::json::object& record, std::string_view key);

template <RawRepresentable E>
E requiredEnum(const boost::json::object& record, std::string_view key) {
    const auto raw = Json::requiredString(record, key);
    if (auto parsed = fromRawValue<E>(raw)) {
        return *parsed;
    }
    throw Json::DecodingError("unknown value \"" + raw + "\" for key \"" + std::string(key) + "\"");
}

// Scanning fields (JsonScanner::Mismatch for anything `required*` would not read alike).
Date scanDate(JsonScanner& scanner);
template <RawRepresentable E> E scanEnum(JsonScanner& scanner) {
    if (auto parsed = fromRawValue<E>(scanner.string())) {
        return *parsed;
    }
    throw JsonScanner::Mismatch();
}

template <RawRepresentable E>
std::optional<E> optionalEnum(const boost::json::object& record, std::string_view key) {
    if (!record.contains(key) || record.at(key).is_null()) {
        return std::nullopt;
    }
    return requiredEnum<E>(record, key);
}

/// A map keyed by an enumeration as one JSON object whose member names are the raw values,
/// in declared case order.
template <RawRepresentable E, class V>
void writeEnumKeyedObject(JsonWriter& writer, std::string_view key, const std::map<E, V>& map) {
    writer.key(key).beginObject();
    for (const auto& [name, value] : map) {
        writer.field(rawValue(name), value);
    }
    writer.endObject();
}

/// The object as a map keyed by E; `readValue(value)` reads each member's value. A member
/// name that is no raw value of E throws Json::DecodingError. Of two equal member names the
/// later one wins.
template <RawRepresentable E, class ReadValue>
auto enumKeyedMap(const boost::json::object& object, ReadValue readValue)
    -> std::map<E, std::invoke_result_t<ReadValue, const boost::json::value&>> {
    std::map<E, std::invoke_result_t<ReadValue, const boost::json::value&>> map;
    for (const auto& member : object) {
        const std::string_view name(member.key().data(), member.key().size());
        const auto key = fromRawValue<E>(name);
        if (!key) {
            throw Json::DecodingError("unknown key \"" + std::string(name) + "\"");
        }
        map.insert_or_assign(*key, readValue(member.value()));
    }
    return map;
}

// Whole records. Encoding throws JsonEncodingError (a NaN or infinite double, a date beyond
// the year 9999); the record is then not written at all rather than written as a line
// nobody can read back.
template <Codable R> void encode(JsonWriter& writer, const R& record) {
    record.encode(writer);
}

template <Codable R> std::string encode(const R& record) {
    JsonWriter writer;
    record.encode(writer);
    return writer.take();
}

template <Codable R> std::string encodeArray(std::span<const R> records) {
    JsonWriter writer;
    writer.beginArray();
    for (const auto& record : records) {
        record.encode(writer);
    }
    writer.endArray();
    return writer.take();
}

template <Codable R>
R decode(const boost::json::value& value, const DecodingContext& context = {}) {
    if constexpr (DecodableInContext<R>) {
        return R::decode(Json::object(value), context);
    } else {
        return R::decode(Json::object(value));
    }
}

/// The whole text as one record through R::scan; nothing when it is in another form.
template <Scannable R> std::optional<R> scanWhole(std::string_view text) {
    try {
        JsonScanner scanner(text);
        auto record = R::scan(scanner);
        return scanner.atEnd() ? std::optional<R>(std::move(record)) : std::nullopt;
    } catch (const JsonScanner::Mismatch&) {
        return std::nullopt;
    }
}

/// The whole text as an array of records through R::scan, in place of what `records` held;
/// false when it is in another form (`records` then holds anything).
template <Scannable R> bool scanWholeArray(std::string_view text, std::vector<R>& records) {
    try {
        JsonScanner scanner(text);
        records.clear();
        // Records take a few hundred bytes of text; too much room is never touched.
        records.reserve(text.size() / 160);
        scanner.expect('[');
        if (!scanner.consume(']')) {
            do {
                records.push_back(R::scan(scanner));
            } while (scanner.consume(','));
            scanner.expect(']');
        }
        return scanner.atEnd();
    } catch (const JsonScanner::Mismatch&) {
        return false;
    }
}

/// The whole text as an array of records through R::scan; nothing when it is in another form.
template <Scannable R> std::optional<std::vector<R>> scanWholeArray(std::string_view text) {
    std::vector<R> records;
    return scanWholeArray(text, records) ? std::optional(std::move(records)) : std::nullopt;
}

template <Codable R> R decode(std::string_view text, const DecodingContext& context = {}) {
    if constexpr (Scannable<R> && !DecodableInContext<R>) {
        if (auto record = scanWhole<R>(text)) {
            return std::move(*record);
        }
    }
    return decode<R>(Json::parse(text), context);
}

/// decodeArray in place of what `records` held, in the memory it holds where the records fit.
template <Codable R>
void decodeArray(std::string_view text, std::vector<R>& records,
                 const DecodingContext& context = {}) {
    if constexpr (Scannable<R> && !DecodableInContext<R>) {
        if (scanWholeArray<R>(text, records)) {
            return;
        }
    }
    const auto parsed = Json::parse(text);
    const auto& elements = Json::array(parsed);
    records.clear();
    records.reserve(elements.size());
    for (const auto& element : elements) {
        records.push_back(decode<R>(element, context));
    }
}

template <Codable R>
std::vector<R> decodeArray(std::string_view text, const DecodingContext& context = {}) {
    std::vector<R> records;
    decodeArray(text, records, context);
    return records;
}

} // namespace JSONCoding
} // namespace larkvale
