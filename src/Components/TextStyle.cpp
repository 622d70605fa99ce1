#include "Components/TextStyle.h"

#include <array>
#include <cstddef>

namespace larkvale {

namespace {

struct RoleFont {
    double points;
    FontWeight weight;
};

// Body at 13 is the desktop's default size. The small roles are a little larger than a
// 13-point body would ask for on paper: below 11 points the desktop's sans faces lose
// their counters at 1x.
constexpr std::array<RoleFont, 11> roles = {{
    {26, FontWeight::regular},   // largeTitle
    {22, FontWeight::regular},   // title
    {17, FontWeight::regular},   // title2
    {15, FontWeight::regular},   // title3
    {13, FontWeight::semibold},  // headline
    {13, FontWeight::regular},   // body
    {12, FontWeight::regular},   // callout
    {11.5, FontWeight::regular}, // subheadline
    {11, FontWeight::regular},   // footnote
    {11, FontWeight::regular},   // caption
    {10.5, FontWeight::regular}, // caption2
}};

} // namespace

double rolePoints(FontRole role) {
    return roles[static_cast<std::size_t>(role)].points;
}

FontWeight roleWeight(FontRole role) {
    return roles[static_cast<std::size_t>(role)].weight;
}

double TextStyle::points() const {
    return fixedSize ? *fixedSize : rolePoints(role);
}

FontWeight TextStyle::resolvedWeight() const {
    return weight ? *weight : roleWeight(role);
}

} // namespace larkvale
