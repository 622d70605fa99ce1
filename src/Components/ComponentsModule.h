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
    "TimingCurve, Animation {curve, duration, delay}: progress of a change over time",
    "FrameTicker, FrameSubscription: one frame timer for every animation, running only while",
    "    subscribed; monotonic frame times",
    "AnimatedValue: a shown number running to new targets over the ticker, interruptible",
    "ToastCenter (show; message, pendingMessage): one toast for 3 s on a continuous timer, one",
    "    waiting; ToastLayout::capsule: padded, centred, 20 above the bottom",
    "IntegerDraft::parse, committedValue(draft, IntegerRange), text: an integer setting's draft",
    "SettingRowRules::switchEnabled, termToAdd: locked and unavailable switches, blocked terms",
    "InlineNotice {systemImage, text, linkTitle, action}; StatusLightState, StatusLightValue,",
    "    StatusLights::dotColor, spokenLabel, accessibilityPermission, connection",
    "ControlTexts: the controls' fixed titles, tooltips and accessible names",
    "AuroraGeometry::glows(width), IconBadgeGeometry: the backdrop's glows, the badge's measures",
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
    "ChartSeriesKey::of(Mode | Purpose | Meter), ChartBucket (byMode, byPurpose,",
    "    totalAmount), ChartBucketValue, ChartLinePoint, ChartLineSeries: the chart values",
    "formatMinutes(minutes, locale), DisplayLocale: minutes, percentages, numbers and axis",
    "    times in the user's locale (ICU)",
    "TrendAxis::xMarks(range, period, calendar, locale): calendar-stride marks and labels",
    "StackedBarChart, LineChart, RhythmChart: segments, samples, bars, overlays, scene()",
    "ChartScene, ChartLayout: what a chart canvas draws; round ticks, frame, labels, legend,",
    "    rounded bar tops, the smooth curve",
    "MeterDial: angles, qtArc, gradient stops, scoreText, accessibilityLabel",
    "DayRibbon, DayRibbonGeometry: the ribbon's values, time-to-x, fill groups, hover",
    "CountingText::count(duration), HeadlineNumber constants",
});

} // namespace larkvale::ComponentsModule
