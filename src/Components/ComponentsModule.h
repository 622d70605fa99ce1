#pragma once

#include <array>
#include <string_view>

namespace larkvale::ComponentsModule {

inline constexpr std::string_view name = "Components";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "Palette::label(Mode | Purpose | Meter | TableRowType) -> std::string: the capitalised",
    "    raw value; meters by their fixed texts (\"Locked-in\", \"Deep in thought\")",
    "Palette::color(Mode | Purpose | Meter | TableRowType | PurposeFill) -> ColorToken",
    "Palette::activity, unclear, video, night, amber, highlightGradient (amber, orange),",
    "    cardFill (white 0.6 light, 0.045 dark), hairline, track (primary 0.055),",
    "    placeholder (primary 0.1), shimmerHighlight (white 0.65 / 0.14), sheen (white 0.22 /",
    "    0.1), redOrange (red blended with 0.3 orange in the drawing appearance)",
    "ColorToken: a named colour, a fixed one, one per appearance or a blend, at an opacity;",
    "    resolve(Theme) -> Color when drawn",
    "SystemColor, systemColor(color, theme): the kit's light and dark colour table; accent is",
    "    the desktop's",
    "Appearance (light, dark), Theme {appearance, accent}, Color (sRGB, straight alpha)",
    "TableRowType: app, window, system, with raw values",
    "PurposeFill: of(purpose), unclear(), activity(); equal by kind and, for a purpose fill,",
    "    purpose; hashable",
    "HatchGeometry::segments(rect, spacing, lineWidth): the hatch's lines, lower ends on the",
    "    spacing grid from x = 0; defaultSpacing 5, defaultLineWidth 1.25, tint 0.14, lines 0.5",
    "ShimmerGeometry::phase(now): (seconds since 2001-01-01 mod 1.6) / 1.6;",
    "    band(width, phase): max(60, 0.45 width) wide at (2b + w) phase - b",
    "RevealGeometry::alpha(x, width, progress): the reveal mask, feather 36",
    "TextStyle, FontRole, TextStyles::pageTitle ... tileValue: the text styles, sizes for a",
    "    13-point desktop, weights, tracking, colours, tabular digits",
    "MinuteActivity {minuteStart, inputShare (held to 0 ... 1, not finite: 0)};",
    "    MinuteStripGeometry::width(count), bars(minutes, width): gaps of 1 while a minute has",
    "    2 points, at least a 1-point fill for any input",
    "TableRow, RowAction, TableRowDetail, InlineNotice; TableRowShape::of(row): which lines,",
    "    parts and separators a table row shows; DetailGridGeometry: label-value pairs",
    "AdaptiveColumns {minimum, maximum, spacing}::fit(width): columns of an adaptive grid",
    "FlowArrangement::arrange, size, frames: a wrapping line layout",
    "StatTileModel, IconStatTileModel; ShareBar, PurposeShareEntry, PurposeShareGeometry;",
    "    AppUsageRow, AppIconGridItem, AppIconName, AppUsageGeometry",
    "TimingCurve, Animation {curve, duration, delay}: progress of a change over time",
    "FrameTicker, FrameSubscription: one frame timer for every animation, running only while",
    "    subscribed; monotonic frame times",
    "AnimatedValue: a shown number running to new targets over the ticker, interruptible",
    "LeadingReveal: pending, appear, reveal: the reveal's progress with curve (0.22, 1, 0.36, 1)",
    "ShimmerDriver: frames only while active and Reduce Motion is off; the clock's phase",
    "MotionKind, underReduceMotion(kind): shimmer off; reveals, dial sweeps, counting, toast",
    "    slides and cross-fades jump to the end; the spinner runs",
    "ViewEnvironment: appearance, Reduce Motion, accent, wall clock, frame ticker, changed()",
    "DesktopPreferences::appearance(sources), reduceMotion(sources): what the desktop's",
    "    colour scheme, theme name, palette and animation switches mean",
    "ShownValue<T>::set(value) -> ValueChange (first, unchanged, changed): compare before",
    "    updating a view",
    "KeyedChildren<Id, Child>::reconcile(values, idOf, create, update, remove): children kept",
    "    by id, new ids created, vanished ones removed, in the values' order",
    "Binding<T> (get, set, observe), State<T>: two-way bindings for text and toggles",
    "AccessibilityText::combined(parts): a compound row's spoken text",
    "SymbolNames: bundled symbol names, freedesktop stand-ins, the fallback",
});

} // namespace larkvale::ComponentsModule
