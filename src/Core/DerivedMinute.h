#pragma once

#include "Core/AppName.h"
#include "Core/MinuteMeters.h"
#include "Core/MinuteSignals.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"
#include "Platform/Date.h"
#include "Platform/JsonScanner.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace larkvale {

/// What the derivation made of one minute. Created once and never changed; a re-derivation
/// makes new records. The day files hold arrays of these.
struct DerivedMinute {
    /// Also the record's identity.
    Date minuteStart;
    Mode mode;
    Purpose purpose;
    /// The derivation version that produced the record; a stored day is reused only while
    /// every minute carries the current one. Beside the two cases so that a year of minutes
    /// carries no padding; a stored version beyond its range is held at the nearest end.
    std::int32_t algorithmVersion;
    /// 0 to 1; 0 for modes other than the input modes.
    double intensity;
    /// None when no application had focus.
    AppName focusedApp;
    std::int64_t charactersAdded;
    MinuteSignals signals;
    MinuteMeters meters;

    /// `focusedApp` is made valid UTF-8, and an empty one becomes none.
    DerivedMinute(Date start, Mode minuteMode, double minuteIntensity, Purpose minutePurpose,
                  AppName app, std::int64_t characters, MinuteSignals minuteSignals,
                  MinuteMeters minuteMeters, std::int64_t version);

    Date id() const { return minuteStart; }

    /// A copy in which each given value replaces the old one and each absent one keeps it.
    /// The derivation makes every minute with MinuteSignals::none and MinuteMeters::none
    /// first and fills both in through this.
    DerivedMinute with(std::optional<MinuteSignals> newSignals,
                       std::optional<MinuteMeters> newMeters) const;

    /// Every key but "focusedApp", which is left out when none. Throws JsonEncodingError for
    /// a non-finite number.
    void encode(JsonWriter& writer) const;
    /// "minuteStart", "mode", "intensity", "purpose" and "algorithmVersion" are required;
    /// a missing "charactersAdded" is 0, missing "signals" and "meters" are their `none`.
    static DerivedMinute decode(const boost::json::object& object);
    /// The form `encode` writes (JSONCoding::Scannable).
    static DerivedMinute scan(JsonScanner& scanner);

    bool operator==(const DerivedMinute&) const = default;
};

// A year of minutes is held at once; keep the record this small.
static_assert(sizeof(DerivedMinute) == 96);

} // namespace larkvale
