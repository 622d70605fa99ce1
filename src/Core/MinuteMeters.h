#pragma once

#include "Core/OptionalScore.h"
#include "Platform/JsonScanner.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>

namespace larkvale {

/// One minute's meter scores, each 0 to 1.
struct MinuteMeters {
    double lockedIn = 0;
    double productivity = 0;
    double deepInThought = 0;
    /// None for minutes where chaos is not defined.
    OptionalScore chaos;

    /// 0, 0, 0 and no chaos.
    static const MinuteMeters none;

    /// "chaos" is left out when none. Throws JsonEncodingError for a non-finite number.
    void encode(JsonWriter& writer) const;
    /// "lockedIn", "productivity" and "deepInThought" are required.
    static MinuteMeters decode(const boost::json::object& object);
    /// The form `encode` writes (JSONCoding::Scannable).
    static MinuteMeters scan(JsonScanner& scanner);

    bool operator==(const MinuteMeters&) const = default;
};

inline constexpr MinuteMeters MinuteMeters::none{};

} // namespace larkvale
