#include "Components/Views/ThemedPalette.h"

#include "Components/SystemColor.h"
#include "Components/Views/QtColor.h"

namespace larkvale {

namespace {

// Standard widgets are drawn by styles that expect opaque colours: the translucent text
// levels are flattened onto the surface they sit on.
QColor over(const Color& top, const Color& bottom) {
    const double a = top.alpha;
    return toQColor(Color{top.red * a + bottom.red * (1 - a),
                          top.green * a + bottom.green * (1 - a),
                          top.blue * a + bottom.blue * (1 - a), 1});
}

} // namespace

QPalette themedPalette(const Theme& theme) {
    const bool dark = theme.appearance == Appearance::dark;
    auto named = [&](SystemColor color) { return systemColor(color, theme); };
    const Color window = named(SystemColor::windowBackground);
    const Color base = named(SystemColor::textBackground);
    const Color button = dark ? Color::rgb8(58, 58, 62) : Color::rgb8(255, 255, 255);

    QPalette palette;
    palette.setColor(QPalette::Window, toQColor(window));
    palette.setColor(QPalette::WindowText, over(named(SystemColor::primary), window));
    palette.setColor(QPalette::Base, toQColor(base));
    palette.setColor(QPalette::AlternateBase, over(named(SystemColor::tertiaryFill), base));
    palette.setColor(QPalette::Text, over(named(SystemColor::primary), base));
    palette.setColor(QPalette::PlaceholderText, over(named(SystemColor::tertiary), base));
    palette.setColor(QPalette::Button, toQColor(button));
    palette.setColor(QPalette::ButtonText, over(named(SystemColor::primary), button));
    palette.setColor(QPalette::BrightText, toQColor(named(SystemColor::white)));
    palette.setColor(QPalette::Highlight, toQColor(theme.accent));
    palette.setColor(QPalette::HighlightedText, toQColor(named(SystemColor::white)));
    palette.setColor(QPalette::Link, toQColor(theme.accent));
    palette.setColor(QPalette::LinkVisited, toQColor(theme.accent));
    palette.setColor(QPalette::ToolTipBase, toQColor(base));
    palette.setColor(QPalette::ToolTipText, over(named(SystemColor::primary), base));

    const QColor separator = over(named(SystemColor::separator), window);
    palette.setColor(QPalette::Light, dark ? separator.lighter(140) : QColor(Qt::white));
    palette.setColor(QPalette::Midlight, separator.lighter(115));
    palette.setColor(QPalette::Mid, separator);
    palette.setColor(QPalette::Dark, separator.darker(130));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));

    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor surface = role == QPalette::Text ? toQColor(base) : toQColor(window);
        palette.setColor(QPalette::Disabled, role,
                         over(named(SystemColor::tertiary),
                              Color{surface.redF(), surface.greenF(), surface.blueF(), 1}));
    }
    return palette;
}

} // namespace larkvale
