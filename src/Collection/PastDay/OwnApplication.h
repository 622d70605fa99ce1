#pragma once

#include <string>
#include <string_view>

namespace larkvale {

/// Who "we" are, so that the past-day lists never show the system itself.
struct OwnApplication {
    /// The release build's identifier.
    std::string releaseBundleIdentifier;
    /// The running build's (a development build adds ".dev" to the release one).
    std::string runningBundleIdentifier;

    /// The release identifier, any variant of it ("<release>.<anything>") and the running
    /// build's identifier. Another application whose identifier merely begins with ours
    /// ("org.larkvale.LarkvaleHelper") is not us.
    bool isOwn(std::string_view bundleIdentifier) const;

    /// This program's identifiers, from the build and its information dictionary.
    static OwnApplication current();
};

} // namespace larkvale
