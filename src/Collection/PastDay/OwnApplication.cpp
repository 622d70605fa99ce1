#include "Collection/PastDay/OwnApplication.h"

#include "Core/AppConfig.h"

namespace larkvale {

bool OwnApplication::isOwn(std::string_view bundleIdentifier) const {
    return bundleIdentifier == releaseBundleIdentifier ||
           bundleIdentifier == runningBundleIdentifier ||
           (bundleIdentifier.starts_with(releaseBundleIdentifier) &&
            bundleIdentifier.substr(releaseBundleIdentifier.size()).starts_with('.'));
}

OwnApplication OwnApplication::current() {
    const std::string release(AppConfig::releaseBundleIdentifier);
    const boost::json::object info = AppConfig::mainBundleInfo();
    const auto* running = info.if_contains("CFBundleIdentifier");
    return {release, running && running->is_string() && !running->get_string().empty()
                         ? std::string(running->get_string())
                         : release};
}

} // namespace larkvale
