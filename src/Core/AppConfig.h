#pragma once

#include "Platform/Environment.h"

#include <boost/json/object.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// What the build says about itself, read from the information dictionary ("Info.json")
/// that goes with the program (beside it, or in lib/larkvale once installed). Every value
/// has a development default, so a program without the dictionary runs as a development
/// build against a server on this machine and keeps its data apart from a release build's.
class AppConfig {
public:
    /// The release build's bundle identifier; the development build's adds ".dev".
    static const std::string_view releaseBundleIdentifier;
    /// The backend of a development build: plain HTTP on this machine, port 8002.
    static constexpr std::string_view developmentBackendURL = "http://localhost:8002";

    /// From an information dictionary; a key counts only when its value is a non-empty
    /// string (the badge: a present empty string switches it off). A storage directory name
    /// that is not one plain path component ("a/b", "..") counts as missing.
    explicit AppConfig(const boost::json::object& info);

    /// The running program's configuration, read once on first use.
    static const AppConfig& current();

    /// The running program's information dictionary: "Info.json" among the program's files
    /// (ProgramFiles); empty when missing, unreadable or not a JSON object.
    static boost::json::object mainBundleInfo();
    /// The dictionary in `file`, empty when missing, unreadable or not a JSON object.
    static boost::json::object readInfo(const std::filesystem::path& file);

    const std::string& displayName() const { return displayName_; }
    /// The release build's identifier, or the development build's with ".dev" when the
    /// dictionary names none.
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& backendURLString() const { return backendURLString_; }
    const std::string& storageDirectoryName() const { return storageDirectoryName_; }
    const std::string& callbackScheme() const { return callbackScheme_; }
    /// Absent when the build asks for no badge.
    const std::optional<std::string>& menuBarBadge() const { return menuBarBadge_; }
    bool isDevelopment() const { return isDevelopment_; }

    /// The storage directory of the whole system: the user's data directory plus
    /// `storageDirectoryName`, created (0700, with its parents) on every call; a failure to
    /// create it is left to the first file operation in it.
    std::filesystem::path applicationSupportDirectory() const;
    std::filesystem::path applicationSupportDirectory(const Environment& environment) const;

    /// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static std::filesystem::path userDataDirectory(const Environment& environment);

private:
    std::string displayName_;
    std::string bundleIdentifier_;
    std::string backendURLString_;
    std::string storageDirectoryName_;
    std::string callbackScheme_;
    std::optional<std::string> menuBarBadge_;
    bool isDevelopment_;
};

/// The application's short version ("CFBundleShortVersionString" of the running program's
/// dictionary), sent with uploads and reports; read once on first use.
const std::string& appVersion();
/// The version a dictionary names: its string as it is, even empty; "0.2.0" without one.
std::string appVersion(const boost::json::object& info);

} // namespace larkvale
