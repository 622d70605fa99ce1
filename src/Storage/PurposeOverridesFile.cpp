#include "Storage/PurposeOverridesFile.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Storage/JsonText.h"
#include "Storage/StorageLayout.h"

namespace larkvale {

PurposeOverridesFile::PurposeOverridesFile(const std::filesystem::path& directory)
    : fileURL_(StorageLayout(directory).purposeOverridesURL()) {
    Files::createDirectories(directory);
}

PurposeTable PurposeOverridesFile::load() {
    const auto contents = Files::readAll(fileURL_);
    if (!contents) {
        return PurposeTable::empty();
    }
    try {
        return JSONCoding::decode<PurposeTable>(*contents);
    } catch (const Json::DecodingError&) {
        return PurposeTable::empty();
    }
}

void PurposeOverridesFile::save(const PurposeTable& overrides) {
    try {
        Files::writeAtomically(fileURL_, JsonText::prettyPrinted(JSONCoding::encode(overrides)));
    } catch (const std::runtime_error&) {
        // Nothing in the system saves overrides; a failure leaves the user's file as it was.
    }
}

} // namespace larkvale
