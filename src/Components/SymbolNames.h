#pragma once

#include <optional>
#include <span>
#include <string_view>

/// The symbols components draw, by the names the pages pass around.
namespace larkvale::SymbolNames {

/// What a name draws with.
enum class Source {
    /// One of our own monochrome drawings, shipped with the program.
    bundled,
    /// The desktop icon theme's icon of that freedesktop name, when the theme has one.
    iconTheme,
    /// Neither: the fallback drawing.
    fallback,
};

/// Drawn when a name has no symbol: a dashed square with a question mark.
inline constexpr std::string_view fallback = "questionmark.square.dashed";

/// Every name with a drawing of our own, sorted.
std::span<const std::string_view> bundled();

bool isBundled(std::string_view name);

/// The freedesktop icon name standing in for a name we do not draw ourselves.
std::optional<std::string_view> iconThemeName(std::string_view name);

/// Where a name's symbol comes from, before asking whether the icon theme has it.
Source source(std::string_view name);

} // namespace larkvale::SymbolNames
