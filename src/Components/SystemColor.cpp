#include "Components/SystemColor.h"

#include <array>
#include <cstddef>

namespace larkvale {

namespace {

struct Pair {
    Color light;
    Color dark;
};

// The kit's own colours. Hues are saturated enough to tell fifteen purposes apart on a
// share bar; the dark values are lighter so that they keep their contrast on a dark window.
// Text levels are black or white at falling alphas, so they sit on any background.
constexpr std::array<Pair, 23> table = {{
    {Color::rgb8(0, 112, 240), Color::rgb8(36, 142, 255)},          // blue
    {Color::rgb8(163, 82, 214), Color::rgb8(188, 104, 242)},        // purple
    {Color::rgb8(36, 158, 171), Color::rgb8(82, 198, 212)},         // teal
    {Color::rgb8(156, 118, 82), Color::rgb8(178, 142, 106)},        // brown
    {Color::rgb8(232, 184, 0), Color::rgb8(255, 210, 36)},          // yellow
    {Color::rgb8(232, 58, 52), Color::rgb8(255, 78, 70)},           // red
    {Color::rgb8(234, 52, 102), Color::rgb8(255, 76, 124)},         // pink
    {Color::rgb8(92, 88, 212), Color::rgb8(116, 110, 238)},         // indigo
    {Color::rgb8(245, 134, 0), Color::rgb8(255, 156, 22)},          // orange
    {Color::rgb8(40, 168, 222), Color::rgb8(92, 200, 246)},         // cyan
    {Color::rgb8(0, 186, 166), Color::rgb8(92, 220, 204)},          // mint
    {Color::rgb8(46, 172, 82), Color::rgb8(52, 204, 96)},           // green
    {Color::rgb8(138, 138, 146), Color::rgb8(150, 150, 158)},       // gray
    {Color::rgb8(0, 0, 0, 0.86), Color::rgb8(255, 255, 255, 0.9)},  // primary
    {Color::rgb8(0, 0, 0, 0.56), Color::rgb8(255, 255, 255, 0.56)}, // secondary
    {Color::rgb8(0, 0, 0, 0.3), Color::rgb8(255, 255, 255, 0.3)},   // tertiary
    {Color::rgb8(0, 0, 0, 0.12), Color::rgb8(255, 255, 255, 0.12)}, // quaternary
    {Color::rgb8(0, 0, 0, 0.12), Color::rgb8(255, 255, 255, 0.15)}, // separator
    {Color::rgb8(243, 243, 245), Color::rgb8(32, 32, 35)},          // windowBackground
    {Color::rgb8(255, 255, 255), Color::rgb8(44, 44, 47)},          // textBackground
    {Color::rgb8(0, 0, 0, 0.05), Color::rgb8(255, 255, 255, 0.07)}, // tertiaryFill
    {Color::rgb8(255, 255, 255), Color::rgb8(255, 255, 255)},       // white
    {Color::rgb8(0, 0, 0), Color::rgb8(0, 0, 0)},                   // black
}};
static_assert(table.size() == static_cast<std::size_t>(SystemColor::accent));

} // namespace

Color systemColor(SystemColor color, const Theme& theme) {
    if (color == SystemColor::accent) {
        return theme.accent;
    }
    const auto& pair = table[static_cast<std::size_t>(color)];
    return theme.appearance == Appearance::dark ? pair.dark : pair.light;
}

} // namespace larkvale
