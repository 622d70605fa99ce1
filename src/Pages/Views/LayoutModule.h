#pragma once

#include <array>
#include <string_view>

namespace larkvale::LayoutModule {

inline constexpr std::string_view name = "Layout";
/// The main window's title, also shown in its toolbar row.
inline constexpr std::string_view windowTitle = "Larkvale Time Tracker";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "windowTitle = \"Larkvale Time Tracker\": the main window's title and toolbar title",
    "NavigationItem: activity, trends, stats, settings, account; rawValue is the id",
    "    title, systemImage; fromRawValue (exact match); allCases",
    "    sidebarItems = activity, trends, stats, settings (account is the account button)",
    "AppShell(environment, selection, accountFooter, banner, content): each slot built once",
    "    by the caller; sidebar rows, then the account button holding the footer",
    "    banner above the content; the caller switches the content by the selection",
    "    toolbar row: WindowTitle(windowTitle)",
    "    sidebarWidth = 200, contentMaxWidth = 900 (banner and page centred)",
});

} // namespace larkvale::LayoutModule
