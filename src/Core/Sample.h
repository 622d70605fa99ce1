#pragma once

#include "Core/FocusedRole.h"
#include "Core/JSONCoding.h"
#include "Platform/Date.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace larkvale {

/// One minute of this computer as the derivation reads it: the minute's session-minute rows
/// summed and turned into seconds, plus the idle figure the pipeline adds.
struct Sample {
    /// Also the sample's identity.
    Date minuteStart;
    std::string timezone;
    std::string deviceIdentifier;
    std::int64_t keyPresses = 0;
    std::int64_t modifierPresses = 0;
    std::int64_t clicks = 0;
    std::int64_t drags = 0;
    std::int64_t scrollTicks = 0;
    /// Screen points.
    double mouseDistance = 0;
    std::int64_t pasteboardChanges = 0;
    // Seconds of the minute, 0 to 60 as the builder makes them.
    std::int64_t inputActiveSeconds = 0;
    std::int64_t keyPressSeconds = 0;
    std::int64_t pointerSeconds = 0;
    std::int64_t scrollSeconds = 0;
    std::int64_t focusSwitches = 0;
    std::int64_t switchSeconds = 0;
    /// The application of the minute's leading row's session.
    std::optional<std::string> focusedApp;
    FocusedRole focusedRole = FocusedRole::none;
    std::int64_t charactersAdded = 0;
    std::int64_t focusedAppOutputSeconds = 0;
    std::int64_t focusedAppVideoSeconds = 0;
    std::int64_t microphoneSeconds = 0;
    /// How far the current run of inactive minutes exceeds the idle threshold here.
    std::int64_t idleMinutes = 0;

    /// Every number starts at 0 and is set by name (nineteen positional integers would
    /// invite swapped arguments). Texts are made valid UTF-8; an empty focusedApp becomes
    /// none.
    Sample(Date minuteStart, const std::string& timezone, const std::string& deviceIdentifier,
           const std::optional<std::string>& focusedApp = std::nullopt,
           FocusedRole focusedRole = FocusedRole::none);

    Date id() const { return minuteStart; }

    /// Every key but "focusedApp" when it is none. Throws JsonEncodingError for a
    /// non-finite mouseDistance.
    void encode(JsonWriter& writer) const;
    /// "minuteStart" is required; a missing timezone is the context's current zone, a missing
    /// role none, a missing number 0. Throws Json::DecodingError.
    static Sample decode(const boost::json::object& record,
                         const JSONCoding::DecodingContext& context);

    bool operator==(const Sample&) const = default;
};

} // namespace larkvale
