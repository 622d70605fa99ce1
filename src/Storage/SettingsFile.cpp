#include "Storage/SettingsFile.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Storage/JsonText.h"
#include "Storage/StorageLayout.h"

namespace larkvale {

namespace {

constexpr std::string_view reportContext = "SettingsFile";

std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) {
        text += text.empty() ? "" : ", ";
        text += key;
    }
    return text;
}

} // namespace

SettingsFile::SettingsFile(const std::filesystem::path& directory, ErrorReporter& reporter)
    : fileURL_(StorageLayout(directory).settingsURL()), reporter_(reporter) {
    Files::createDirectories(directory);
}

AppSettings SettingsFile::load() {
    const auto contents = Files::readAll(fileURL_);
    if (!contents) {
        return {};
    }
    try {
        std::vector<std::string> unreadableKeys;
        const auto parsed = Json::parse(*contents);
        AppSettings settings = AppSettings::decode(Json::object(parsed), &unreadableKeys);
        if (!unreadableKeys.empty()) {
            // Only the key names: the values may be the user's blocklist terms.
            reporter_.report("settings with unreadable keys", joined(unreadableKeys),
                             reportContext);
        }
        return settings;
    } catch (const Json::DecodingError& error) {
        reporter_.report("settings file unreadable", error.what(), reportContext);
        return {};
    }
}

void SettingsFile::save(const AppSettings& settings) {
    try {
        Files::writeAtomically(fileURL_, JsonText::prettyPrinted(JSONCoding::encode(settings)));
    } catch (const std::runtime_error&) {
        // The previous file stays; the controller keeps the settings and saves again on the
        // next change.
    }
}

} // namespace larkvale
