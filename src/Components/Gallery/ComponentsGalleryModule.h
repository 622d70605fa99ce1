#pragma once

#include <array>
#include <string_view>

namespace larkvale::ComponentsGalleryModule {

inline constexpr std::string_view name = "ComponentsGallery";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "Specimen {name, make, settle}: one component with sample values, made against a fake",
    "    environment and moved to the instant it is shown at",
    "catalog(): every specimen, in the order the sheets show them",
    "Gallery::render(folder): each specimen and one sheet of all, light and dark, at scale 1",
    "    and 2, as PNG files; returns the files written",
});

} // namespace larkvale::ComponentsGalleryModule
