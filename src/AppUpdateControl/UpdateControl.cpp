#include "AppUpdateControl/UpdateControl.h"

#include "Core/AppConfig.h"

#include <algorithm>
#include <charconv>

namespace larkvale {

namespace {

// An optional sign, then decimal digits only, within range.
std::optional<std::int64_t> versionPiece(std::string_view piece) {
    if (piece.starts_with('+')) {
        piece.remove_prefix(1);
        if (piece.starts_with('-')) {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

UpdateControl::UpdateControl(std::string currentVersion)
    : currentVersion_(std::move(currentVersion)) {}

UpdateControl::UpdateControl() : UpdateControl(appVersion()) {}

void UpdateControl::noteMinimumAppVersion(const std::string& version) {
    minimumAppVersion_.set(version);
    if (isOlder(currentVersion_, version)) {
        updateRequired_.set(true);
        message_.set(message_.value().value_or(std::string(defaultMessage)));
    }
}

void UpdateControl::noteUpdateRequired(const std::string& message) {
    updateRequired_.set(true);
    message_.set(message);
}

void UpdateControl::clear() {
    updateRequired_.set(false);
    minimumAppVersion_.set(std::nullopt);
    message_.set(std::nullopt);
}

bool UpdateControl::isOlder(std::string_view version, std::string_view minimum) {
    const auto versionParts = parseVersion(version);
    const auto minimumParts = parseVersion(minimum);
    return std::lexicographical_compare(versionParts.begin(), versionParts.end(),
                                        minimumParts.begin(), minimumParts.end());
}

std::vector<std::int64_t> UpdateControl::parseVersion(std::string_view version) {
    std::vector<std::int64_t> parts;
    for (std::size_t start = 0;;) {
        const auto dot = version.find('.', start);
        const auto piece = version.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const auto value = versionPiece(piece);
        if (!value) {
            return {0};
        }
        parts.push_back(*value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

} // namespace larkvale
