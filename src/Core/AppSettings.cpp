#include "Core/AppSettings.h"

#include "Core/JSONCoding.h"
#include "Platform/Json.h"

#include <utility>

namespace larkvale {

namespace {

constexpr std::string_view idleMinutesKey = "idleMinutes";
constexpr std::string_view blocklistTermsKey = "blocklistTerms";
constexpr std::string_view disabledEventTypesKey = "disabledEventTypes";
constexpr std::string_view disabledContextMetricsKey = "disabledContextMetrics";
constexpr std::string_view hasSeenAccessibilityExplainerKey = "hasSeenAccessibilityExplainer";
constexpr std::string_view accountUpsellDismissedAtKey = "accountUpsellDismissedAt";
constexpr std::string_view hasOptedOutOfAccountUpsellKey = "hasOptedOutOfAccountUpsell";
constexpr std::string_view hasSeenPastDayPreviewKey = "hasSeenPastDayPreview";

// Reads one key so that a damaged value costs only that key: the settings file is the
// only copy of the user's blocklist, and the next save would erase whatever a failed read
// replaced by defaults.
class TolerantReader {
public:
    TolerantReader(const boost::json::object& record, std::vector<std::string>* unreadableKeys)
        : record_(record), unreadableKeys_(unreadableKeys) {}

    template <class Read>
    auto read(std::string_view key, Read readKey)
        -> decltype(readKey(std::declval<const boost::json::object&>(), key)) {
        try {
            return readKey(record_, key);
        } catch (const Json::DecodingError&) {
            noteUnreadable(key);
            return {};
        }
    }

    /// The array's strings, in order; other elements are dropped.
    std::vector<std::string> strings(std::string_view key) {
        std::vector<std::string> result;
        const auto* elements = read(key, Json::optionalArray);
        if (elements == nullptr) {
            return result;
        }
        for (const auto& element : *elements) {
            if (const auto* text = element.if_string()) {
                result.emplace_back(text->data(), text->size());
            } else {
                noteUnreadable(key);
            }
        }
        return result;
    }

    /// The array's strings that are raw values of E; every other element is dropped.
    template <RawRepresentable E> std::set<E> rawValues(std::string_view key) {
        std::set<E> result;
        for (const auto& raw : strings(key)) {
            if (const auto value = fromRawValue<E>(raw)) {
                result.insert(*value);
            }
        }
        return result;
    }

private:
    void noteUnreadable(std::string_view key) {
        if (unreadableKeys_ != nullptr &&
            (unreadableKeys_->empty() || unreadableKeys_->back() != key)) {
            unreadableKeys_->emplace_back(key);
        }
    }

    const boost::json::object& record_;
    std::vector<std::string>* unreadableKeys_;
};

} // namespace

std::int64_t AppSettings::validIdleMinutes() const {
    return idleMinutes >= idleMinutesLowerBound && idleMinutes <= idleMinutesUpperBound
               ? idleMinutes
               : defaultIdleMinutes;
}

Seconds AppSettings::idleThreshold() const {
    return Seconds(static_cast<double>(validIdleMinutes() * 60));
}

Blocklist AppSettings::blocklist() const {
    return Blocklist(blocklistTerms);
}

bool AppSettings::isEnabled(EventType type) const {
    return !canBeDisabled(type) || !disabledEventTypes.contains(type);
}

bool AppSettings::isEnabled(ContextMetric metric) const {
    return !canBeDisabled(metric) || !disabledContextMetrics.contains(metric);
}

void AppSettings::encode(JsonWriter& writer) const {
    writer.beginObject();
    writer.field(idleMinutesKey, idleMinutes);
    writer.key(blocklistTermsKey).beginArray();
    for (const auto& term : blocklistTerms) {
        writer.value(term);
    }
    writer.endArray();
    writer.key(disabledEventTypesKey).beginArray();
    for (const auto type : disabledEventTypes) {
        writer.value(rawValue(type));
    }
    writer.endArray();
    writer.key(disabledContextMetricsKey).beginArray();
    for (const auto metric : disabledContextMetrics) {
        writer.value(rawValue(metric));
    }
    writer.endArray();
    writer.field(hasSeenAccessibilityExplainerKey, hasSeenAccessibilityExplainer);
    if (accountUpsellDismissedAt) {
        JSONCoding::writeDate(writer, accountUpsellDismissedAtKey, *accountUpsellDismissedAt);
    }
    writer.field(hasOptedOutOfAccountUpsellKey, hasOptedOutOfAccountUpsell);
    writer.field(hasSeenPastDayPreviewKey, hasSeenPastDayPreview);
    writer.endObject();
}

AppSettings AppSettings::decode(const boost::json::object& record,
                                std::vector<std::string>* unreadableKeys) {
    TolerantReader reader(record, unreadableKeys);
    AppSettings settings;
    settings.idleMinutes =
        reader.read(idleMinutesKey, Json::optionalInt64).value_or(defaultIdleMinutes);
    settings.blocklistTerms = reader.strings(blocklistTermsKey);
    settings.disabledEventTypes = reader.rawValues<EventType>(disabledEventTypesKey);
    settings.disabledContextMetrics = reader.rawValues<ContextMetric>(disabledContextMetricsKey);
    settings.hasSeenAccessibilityExplainer =
        reader.read(hasSeenAccessibilityExplainerKey, Json::optionalBool).value_or(false);
    settings.accountUpsellDismissedAt =
        reader.read(accountUpsellDismissedAtKey, JSONCoding::optionalDate);
    settings.hasOptedOutOfAccountUpsell =
        reader.read(hasOptedOutOfAccountUpsellKey, Json::optionalBool).value_or(false);
    // Files written before the preview existed: whoever saw the explainer has been through
    // the first run.
    settings.hasSeenPastDayPreview = reader.read(hasSeenPastDayPreviewKey, Json::optionalBool)
                                         .value_or(settings.hasSeenAccessibilityExplainer);
    return settings;
}

} // namespace larkvale
