#pragma once

#include <array>
#include <string_view>

namespace larkvale::ComponentsViewsModule {

inline constexpr std::string_view name = "ComponentsViews";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "ComponentWidget: the environment, colour tokens resolved at paint time, repaint on",
    "    environment changes",
    "DesktopViewEnvironment: the desktop's appearance (settings portal, GTK theme, palette),",
    "    Reduce Motion (LARKVALE_REDUCE_MOTION, GNOME, KDE), accent, frames on the main queue",
    "themedPalette(theme): a palette for standard widgets in the kit's colours",
    "ApplicationAppearance: the whole application's style and palette follow the environment",
    "HatchPattern::draw(painter, rect, color, spacing, lineWidth), HatchPattern widget",
    "PurposeFillView, PurposeDot (ring on unclear): purpose fills as widgets and painters",
    "TextFonts::font(style): a text style's font scaled by the desktop's default size, digits",
    "    tabular where the style asks",
    "TextLabel, PageTitle, SectionTitle: labels in a text style following the appearance",
    "CardBackground: rounded fill behind, one-device-pixel border over, no padding",
    "PrimaryButton, SecondaryButton, DestructiveButton, IconButton, LinkButton, FilterToggle,",
    "    CheckboxToggle, Switch, Stepper, SegmentedControl: self-drawn controls on KitButton",
    "TextArea, EmailField, BezeledTextField, SearchField, DisclosedText: fields and text",
    "SettingsSection, SettingToggleRow, SettingStepperRow, BlocklistEditor: settings rows",
    "MenuPicker, RangePicker, PeriodNavigator, FilterSummary: pickers and filter controls",
    "Banner, InlineNoticeLine, EmptyState, NoticeText, ErrorText, StatusLight, TextBlock",
    "AccessibilityPermissionRow, ConnectionStatusView: status rows",
    "ToastOverlay: the toast center's capsule over the window content",
    "AppIcons: tray, sidebar and title icons from our logos, the clock symbol without them",
    "WindowTitle, AuroraBackground, StatusLine, Spinner, GradientIconBadge, BadgedNote",
    "Shimmer::paintPlaceholder, paintShimmering; ShimmerEffect, ShimmerPlaceholder",
    "Reveal::paintRevealed, LeadingRevealEffect: uncovering from the leading edge",
    "Symbols::paint(painter, rect, name, color), SymbolView: bundled symbols, theme icons,",
    "    fallback, tinted",
    "Accessibility::combine(row, name), hide(decoration)",
    "Divider: a one-device-pixel hairline as wide as it is given",
    "DataTable (rows built as they scroll in, kept by id with their expansion), DataTableRow,",
    "    DetailGrid, MinuteActivityStrip, InlineNoticeLine, LinkButton, ElidedLabel",
    "StatTile, StatTileGrid, IconStatTile, FilledPanel; ShareBarList, PurposeShareBar;",
    "    AppUsageList, AppIconGrid, AppIconImage, DesktopAppIcons::icon(name);",
    "    RecommendationList, ListCard",
    "AdaptiveGridLayout, FlowLayout: QLayouts whose height follows their width",
    "bindText(QLineEdit | QPlainTextEdit, binding), bindChecked(QAbstractButton, binding)",
    "KeyedWidgets<Id>::show(values, idOf, create, update), placeInOrder(layout, widgets)",
    "displayScale(painter), continuousRoundedRect(rect, radius), PaintLayer",
    "fillInBands(painter, rect, brush): large fills kept off the raster engine's threads",
    "PixelCache: a widget's drawn pixels copied on its next paints while they stay the same",
    "smoothsBySubpixel(font): whether widgets' text in a font is smoothed by subpixel",
    "ChartCanvas, ChartView<Chart>, StackedBarChartView, LineChartView, RhythmChartView",
    "MeterDialView, MeterDialRowView (dials kept by id)",
    "DayRibbonView (hover label beside it, reveal, cross-fade, shimmer)",
    "CountingTextView, HeadlineNumberView",
});

} // namespace larkvale::ComponentsViewsModule
