#include "Core/Sample.h"

#include "Core/CounterKeys.h"
#include "Core/JSONCoding.h"
#include "Core/SanitizedText.h"
#include "Platform/Json.h"
#include "Platform/Text.h"

#include <array>

namespace larkvale {

namespace {

using Key = CounterKey<Sample>;

// The integer fields in written order, in the three runs between the other fields.
constexpr std::array<Key, 5> inputCounts = {{
    {"keyPresses", &Sample::keyPresses},
    {"modifierPresses", &Sample::modifierPresses},
    {"clicks", &Sample::clicks},
    {"drags", &Sample::drags},
    {"scrollTicks", &Sample::scrollTicks},
}};

constexpr std::array<Key, 7> secondsAndSwitches = {{
    {"pasteboardChanges", &Sample::pasteboardChanges},
    {"inputActiveSeconds", &Sample::inputActiveSeconds},
    {"keyPressSeconds", &Sample::keyPressSeconds},
    {"pointerSeconds", &Sample::pointerSeconds},
    {"scrollSeconds", &Sample::scrollSeconds},
    {"focusSwitches", &Sample::focusSwitches},
    {"switchSeconds", &Sample::switchSeconds},
}};

constexpr std::array<Key, 5> focusAndMedia = {{
    {"charactersAdded", &Sample::charactersAdded},
    {"focusedAppOutputSeconds", &Sample::focusedAppOutputSeconds},
    {"focusedAppVideoSeconds", &Sample::focusedAppVideoSeconds},
    {"microphoneSeconds", &Sample::microphoneSeconds},
    {"idleMinutes", &Sample::idleMinutes},
}};

} // namespace

Sample::Sample(Date givenMinuteStart, const std::string& givenTimezone,
               const std::string& givenDeviceIdentifier,
               const std::optional<std::string>& givenFocusedApp, FocusedRole givenFocusedRole)
    : minuteStart(givenMinuteStart), timezone(Text::sanitizedUtf8(givenTimezone)),
      deviceIdentifier(Text::sanitizedUtf8(givenDeviceIdentifier)),
      focusedApp(sanitizedNonEmpty(givenFocusedApp)), focusedRole(givenFocusedRole) {}

void Sample::encode(JsonWriter& writer) const {
    writer.beginObject();
    JSONCoding::writeDate(writer, "minuteStart", minuteStart);
    writer.field("timezone", timezone);
    writer.field("deviceIdentifier", deviceIdentifier);
    writeCounters<Sample>(writer, *this, inputCounts);
    writer.field("mouseDistance", mouseDistance);
    writeCounters<Sample>(writer, *this, secondsAndSwitches);
    if (focusedApp) {
        writer.field("focusedApp", *focusedApp);
    }
    JSONCoding::writeEnum(writer, "focusedRole", focusedRole);
    writeCounters<Sample>(writer, *this, focusAndMedia);
    writer.endObject();
}

Sample Sample::decode(const boost::json::object& record,
                      const JSONCoding::DecodingContext& context) {
    const auto start = JSONCoding::requiredDate(record, "minuteStart");
    auto zone = Json::optionalString(record, "timezone");
    Sample sample(start, zone ? *zone : context.currentTimeZone,
                  Json::optionalString(record, "deviceIdentifier").value_or(""));
    readCounters<Sample>(record, sample, inputCounts);
    sample.mouseDistance = Json::optionalDouble(record, "mouseDistance").value_or(0);
    readCounters<Sample>(record, sample, secondsAndSwitches);
    sample.focusedApp = Json::optionalString(record, "focusedApp");
    sample.focusedRole =
        JSONCoding::optionalEnum<FocusedRole>(record, "focusedRole").value_or(FocusedRole::none);
    readCounters<Sample>(record, sample, focusAndMedia);
    return sample;
}

} // namespace larkvale
