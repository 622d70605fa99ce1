#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace larkvale {

/// The pages of the main window, in sidebar order; Account is reached through the account
/// button, not a sidebar row.
enum class NavigationItem { activity, trends, stats, settings, account };

namespace NavigationItems {

inline constexpr std::array<NavigationItem, 5> allCases{
    NavigationItem::activity, NavigationItem::trends, NavigationItem::stats,
    NavigationItem::settings, NavigationItem::account};

inline constexpr std::array<NavigationItem, 4> sidebarItems{
    NavigationItem::activity, NavigationItem::trends, NavigationItem::stats,
    NavigationItem::settings};

/// "activity", "trends", ...: the item's identity.
std::string_view rawValue(NavigationItem item);
std::string_view title(NavigationItem item);
/// The symbol drawn beside the title.
std::string_view systemImage(NavigationItem item);
/// The item whose raw value is exactly `raw`.
std::optional<NavigationItem> fromRawValue(std::string_view raw);

} // namespace NavigationItems

} // namespace larkvale
