#include "Core/PastDayApp.h"

#include "Platform/Text.h"

namespace larkvale {

PastDayApp::PastDayApp(std::string identifier, std::string displayName)
    : bundleIdentifier(Text::sanitizedUtf8(identifier)), name(Text::sanitizedUtf8(displayName)) {}

} // namespace larkvale

std::size_t
std::hash<larkvale::PastDayApp>::operator()(const larkvale::PastDayApp& app) const noexcept {
    const std::size_t first = std::hash<std::string>{}(app.bundleIdentifier);
    const std::size_t second = std::hash<std::string>{}(app.name);
    return first ^ (second + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}
