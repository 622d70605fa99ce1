#include "Core/AppConfig.h"

#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Platform/ProgramFiles.h"

#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifndef LARKVALE_BUNDLE_IDENTIFIER
#error "the build defines LARKVALE_BUNDLE_IDENTIFIER"
#endif

namespace larkvale {

namespace {

// A key's string value; another type counts as missing.
const boost::json::string* stringValue(const boost::json::object& info, std::string_view key) {
    const auto* value = info.if_contains(key);
    return value != nullptr ? value->if_string() : nullptr;
}

std::string nonEmptyString(const boost::json::object& info, std::string_view key,
                           std::string_view fallback) {
    const auto* value = stringValue(info, key);
    return value != nullptr && !value->empty() ? std::string(*value) : std::string(fallback);
}

std::optional<std::string> menuBarBadge(const boost::json::object& info) {
    const auto* value = stringValue(info, "LarkvaleMenuBarBadge");
    if (value == nullptr) {
        return "D";
    }
    if (value->empty()) {
        return std::nullopt;
    }
    return std::string(*value);
}

// The name becomes one directory under the user's data directory; a separator or a dot
// name would put the storage somewhere else entirely ("/", "..").
std::string storageDirectoryName(const boost::json::object& info) {
    auto name = nonEmptyString(info, "LarkvaleStorageDirectoryName", "Larkvale-Dev");
    if (name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return "Larkvale-Dev";
    }
    return name;
}

std::string bundleIdentifier(const boost::json::object& info) {
    return nonEmptyString(info, "CFBundleIdentifier",
                          std::string(AppConfig::releaseBundleIdentifier) + ".dev");
}

std::filesystem::path homeDirectory(const Environment& environment) {
    if (const auto home = environment.find("HOME");
        home != environment.end() && std::filesystem::path(home->second).is_absolute()) {
        return home->second;
    }
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    // No home at all (a stripped-down service account): somewhere writable rather than
    // the working directory.
    std::error_code ignored;
    return std::filesystem::temp_directory_path(ignored);
}

} // namespace

const std::string_view AppConfig::releaseBundleIdentifier = LARKVALE_BUNDLE_IDENTIFIER;

AppConfig::AppConfig(const boost::json::object& info)
    : displayName_(nonEmptyString(info, "CFBundleDisplayName", "Larkvale Dev")),
      bundleIdentifier_(larkvale::bundleIdentifier(info)),
      backendURLString_(nonEmptyString(info, "LarkvaleBackendURL", developmentBackendURL)),
      storageDirectoryName_(larkvale::storageDirectoryName(info)),
      callbackScheme_(nonEmptyString(info, "LarkvaleCallbackScheme", "larkvale-dev")),
      menuBarBadge_(larkvale::menuBarBadge(info)),
      isDevelopment_(bundleIdentifier_.ends_with(".dev")) {}

const AppConfig& AppConfig::current() {
    static const AppConfig config(mainBundleInfo());
    return config;
}

boost::json::object AppConfig::mainBundleInfo() {
    const auto program = ProgramFiles::runningProgram();
    if (program.empty()) {
        return {};
    }
    return readInfo(ProgramFiles::directory(program) / "Info.json");
}

boost::json::object AppConfig::readInfo(const std::filesystem::path& file) {
    const auto text = Files::readAll(file);
    if (!text) {
        return {};
    }
    try {
        auto parsed = Json::parse(*text);
        if (auto* object = parsed.if_object()) {
            return std::move(*object);
        }
    } catch (const Json::DecodingError&) {
        // A damaged dictionary means a development build, like a missing one.
    }
    return {};
}

std::filesystem::path AppConfig::applicationSupportDirectory() const {
    return applicationSupportDirectory(processEnvironment());
}

std::filesystem::path AppConfig::applicationSupportDirectory(const Environment& environment) const {
    auto directory = userDataDirectory(environment) / storageDirectoryName_;
    Files::createDirectories(directory, 0700);
    return directory;
}

std::filesystem::path AppConfig::userDataDirectory(const Environment& environment) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const auto dataHome = environment.find("XDG_DATA_HOME");
        dataHome != environment.end() && std::filesystem::path(dataHome->second).is_absolute()) {
        return dataHome->second;
    }
    return homeDirectory(environment) / ".local" / "share";
}

const std::string& appVersion() {
    static const std::string version = appVersion(AppConfig::mainBundleInfo());
    return version;
}

std::string appVersion(const boost::json::object& info) {
    const auto* value = stringValue(info, "CFBundleShortVersionString");
    return value != nullptr ? std::string(*value) : std::string("0.2.0");
}

} // namespace larkvale
