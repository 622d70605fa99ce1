#pragma once

#include <string_view>

namespace larkvale::GalleryModule {

inline constexpr std::string_view name = "Gallery";

} // namespace larkvale::GalleryModule
