#include "Core/DerivedMinute.h"

#include "Core/JSONCoding.h"
#include "Platform/Json.h"

#include <algorithm>
#include <limits>

namespace larkvale {

DerivedMinute::DerivedMinute(Date start, Mode minuteMode, double minuteIntensity,
                             Purpose minutePurpose, AppName app, std::int64_t characters,
                             MinuteSignals minuteSignals, MinuteMeters minuteMeters,
                             std::int64_t version)
    : minuteStart(start), mode(minuteMode), purpose(minutePurpose),
      algorithmVersion(static_cast<std::int32_t>(
          std::clamp<std::int64_t>(version, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()))),
      intensity(minuteIntensity), focusedApp(app), charactersAdded(characters),
      signals(minuteSignals), meters(minuteMeters) {}

DerivedMinute DerivedMinute::with(std::optional<MinuteSignals> newSignals,
                                  std::optional<MinuteMeters> newMeters) const {
    auto copy = *this;
    copy.signals = newSignals.value_or(signals);
    copy.meters = newMeters.value_or(meters);
    return copy;
}

void DerivedMinute::encode(JsonWriter& writer) const {
    writer.beginObject();
    JSONCoding::writeDate(writer, "minuteStart", minuteStart);
    JSONCoding::writeEnum(writer, "mode", mode);
    writer.field("intensity", intensity);
    JSONCoding::writeEnum(writer, "purpose", purpose);
    if (focusedApp) {
        writer.field("focusedApp", *focusedApp);
    }
    writer.field("charactersAdded", charactersAdded);
    writer.key("signals");
    signals.encode(writer);
    writer.key("meters");
    meters.encode(writer);
    writer.field("algorithmVersion", algorithmVersion);
    writer.endObject();
}

DerivedMinute DerivedMinute::decode(const boost::json::object& object) {
    const auto* signals = Json::optionalObject(object, "signals");
    const auto* meters = Json::optionalObject(object, "meters");
    return {JSONCoding::requiredDate(object, "minuteStart"),
            JSONCoding::requiredEnum<Mode>(object, "mode"),
            Json::requiredDouble(object, "intensity"),
            JSONCoding::requiredEnum<Purpose>(object, "purpose"),
            Json::optionalString(object, "focusedApp"),
            Json::optionalInt64(object, "charactersAdded").value_or(0),
            signals ? MinuteSignals::decode(*signals) : MinuteSignals::none,
            meters ? MinuteMeters::decode(*meters) : MinuteMeters::none,
            Json::requiredInt64(object, "algorithmVersion")};
}

DerivedMinute DerivedMinute::scan(JsonScanner& scanner) {
    scanner.beginObject();
    scanner.key("minuteStart");
    const Date start = JSONCoding::scanDate(scanner);
    scanner.key("mode");
    const auto mode = JSONCoding::scanEnum<Mode>(scanner);
    scanner.key("intensity");
    const double intensity = scanner.number();
    scanner.key("purpose");
    const auto purpose = JSONCoding::scanEnum<Purpose>(scanner);
    AppName app;
    if (scanner.optionalKey("focusedApp")) {
        app = AppName(scanner.string());
    }
    scanner.key("charactersAdded");
    const std::int64_t characters = scanner.integer();
    scanner.key("signals");
    const auto signals = MinuteSignals::scan(scanner);
    scanner.key("meters");
    const auto meters = MinuteMeters::scan(scanner);
    scanner.key("algorithmVersion");
    const std::int64_t version = scanner.integer();
    scanner.endObject();
    return {start, mode, intensity, purpose, app, characters, signals, meters, version};
}

} // namespace larkvale
