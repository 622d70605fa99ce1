#pragma once

#include "Platform/Json.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <span>
#include <string_view>

namespace larkvale {

/// A 64-bit counter of record `R` and the JSON key it is stored under. Records with many
/// counters keep one table of these, so writing, reading and summing cannot disagree on a
/// key or skip a field.
template <class R> struct CounterKey {
    std::string_view key;
    std::int64_t R::*field;
};

template <class R>
void writeCounters(JsonWriter& writer, const R& record, std::span<const CounterKey<R>> keys) {
    for (const auto& [key, field] : keys) {
        writer.field(key, record.*field);
    }
}

/// A missing or null key leaves its field as it is; a value that is not an integer in the
/// 64-bit range throws Json::DecodingError.
template <class R>
void readCounters(const boost::json::object& object, R& record,
                  std::span<const CounterKey<R>> keys) {
    for (const auto& [key, field] : keys) {
        if (const auto value = Json::optionalInt64(object, key)) {
            record.*field = *value;
        }
    }
}

} // namespace larkvale
