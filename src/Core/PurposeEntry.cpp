#include "Core/PurposeEntry.h"

#include "Core/JSONCoding.h"
#include "Core/Saturating.h"
#include "Platform/Json.h"

#include <algorithm>

namespace larkvale {

PurposeEntry::PurposeEntry(const Fields& fields)
    : anyPercentage_(std::max<std::int64_t>(0, fields.anyPercentage)), isMusic_(fields.isMusic),
      isKeepAwake_(fields.isKeepAwake) {
    for (const auto& [purpose, value] : fields.percentages) {
        if (purpose != Purpose::unknown && value >= 1) {
            percentages_.emplace(purpose, value);
        }
    }
}

PurposeEntry PurposeEntry::only(Purpose purpose, bool isMusic) {
    return PurposeEntry({.percentages = {{purpose, wholePercentage}}, .isMusic = isMusic});
}

const PurposeEntry& PurposeEntry::any() {
    static const PurposeEntry entry({.anyPercentage = wholePercentage});
    return entry;
}

std::int64_t PurposeEntry::unknownPercentage() const {
    // User overrides put no bound on the values: sum saturating, so a huge total gives 0
    // instead of wrapping round to a large share.
    std::int64_t claimed = anyPercentage_;
    for (const auto& [purpose, value] : percentages_) {
        claimed = saturatingAdd(claimed, value);
    }
    return std::max<std::int64_t>(0, saturatingSubtract(wholePercentage, claimed));
}

std::int64_t PurposeEntry::percentage(Purpose purpose) const {
    if (purpose == Purpose::unknown) {
        return unknownPercentage();
    }
    const auto found = percentages_.find(purpose);
    return found != percentages_.end() ? found->second : 0;
}

void PurposeEntry::encode(JsonWriter& writer) const {
    writer.beginObject();
    JSONCoding::writeEnumKeyedObject(writer, "percentages", percentages_);
    writer.field("anyPercentage", anyPercentage_);
    writer.field("isMusic", isMusic_);
    writer.field("isKeepAwake", isKeepAwake_);
    writer.endObject();
}

PurposeEntry PurposeEntry::decode(const boost::json::object& record) {
    std::map<Purpose, std::int64_t> percentages;
    if (const auto* object = Json::optionalObject(record, "percentages")) {
        percentages = JSONCoding::enumKeyedMap<Purpose>(*object, Json::int64);
    }
    return PurposeEntry({.percentages = percentages,
                         .anyPercentage = Json::optionalInt64(record, "anyPercentage").value_or(0),
                         .isMusic = Json::optionalBool(record, "isMusic").value_or(false),
                         .isKeepAwake = Json::optionalBool(record, "isKeepAwake").value_or(false)});
}

} // namespace larkvale
