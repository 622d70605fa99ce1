#pragma once

#include "Core/OptionalScore.h"
#include "Platform/JsonScanner.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>

namespace larkvale {

/// Two per-minute signals of the derivation.
struct MinuteSignals {
    /// 0 to 1; none when the minute has no score.
    OptionalScore efficiency;
    /// The weight the efficiency score carries; 0 when there is no score.
    double efficiencyRelevance = 0;
    /// How far the minute and those just before it stray from the recent theme, 0 to 1;
    /// none when not defined.
    OptionalScore distractedness;

    /// No efficiency, relevance 0, no distractedness.
    static const MinuteSignals none;

    /// "efficiency" and "distractedness" are left out when none; "efficiencyRelevance" is
    /// always written. Throws JsonEncodingError for a non-finite number.
    void encode(JsonWriter& writer) const;
    /// "efficiencyRelevance" is required.
    static MinuteSignals decode(const boost::json::object& object);
    /// The form `encode` writes (JSONCoding::Scannable).
    static MinuteSignals scan(JsonScanner& scanner);

    bool operator==(const MinuteSignals&) const = default;
};

inline constexpr MinuteSignals MinuteSignals::none{};

} // namespace larkvale
