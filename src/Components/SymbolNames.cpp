#include "Components/SymbolNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace larkvale::SymbolNames {

namespace {

// Kept sorted: looked up by binary search. Each has an SVG in Views/symbols.
constexpr auto names = std::to_array<std::string_view>({
    "app.dashed",
    "arrow.left.arrow.right",
    "brain",
    "chart.bar.doc.horizontal",
    "chart.line.uptrend.xyaxis",
    "chevron.left",
    "chevron.right",
    "clock",
    "display",
    "eye.slash",
    "flame.fill",
    "gearshape",
    "hand.raised",
    "hourglass",
    "lightbulb",
    "line.3.horizontal.decrease.circle",
    "lock.fill",
    "lock.shield.fill",
    "magnifyingglass",
    "minus.circle",
    "moon.fill",
    "person.crop.circle",
    "person.crop.circle.badge.plus",
    "play.rectangle.fill",
    "questionmark.square.dashed",
    "shuffle",
    "square.grid.2x2.fill",
    "square.stack.3d.up.fill",
    "sunrise.fill",
    "timer",
    "tray",
    "waveform.path.ecg",
    "xmark",
    "xmark.circle.fill",
});

// Names pages may pass that we do not draw, and the symbolic icon every freedesktop theme
// names the same thing by.
constexpr auto themed = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"bell", "preferences-system-notifications-symbolic"},
    {"calendar", "x-office-calendar-symbolic"},
    {"checkmark", "object-select-symbolic"},
    {"doc", "text-x-generic-symbolic"},
    {"envelope", "mail-unread-symbolic"},
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"folder", "folder-symbolic"},
    {"globe", "web-browser-symbolic"},
    {"info.circle", "dialog-information-symbolic"},
    {"minus", "list-remove-symbolic"},
    {"plus", "list-add-symbolic"},
    {"power", "system-shutdown-symbolic"},
    {"square.and.arrow.up", "document-send-symbolic"},
    {"trash", "user-trash-symbolic"},
});

} // namespace

std::span<const std::string_view> bundled() {
    return names;
}

bool isBundled(std::string_view name) {
    return std::binary_search(names.begin(), names.end(), name);
}

std::optional<std::string_view> iconThemeName(std::string_view name) {
    const auto found = std::find_if(themed.begin(), themed.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    if (found == themed.end()) {
        return std::nullopt;
    }
    return found->second;
}

Source source(std::string_view name) {
    if (isBundled(name)) {
        return Source::bundled;
    }
    return iconThemeName(name) ? Source::iconTheme : Source::fallback;
}

} // namespace larkvale::SymbolNames
