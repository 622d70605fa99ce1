#pragma once

#include <array>
#include <string_view>

namespace larkvale::LayoutModule {

inline constexpr std::string_view name = "Layout";
/// The main window's title, also shown in its toolbar row.
inline constexpr std::string_view windowTitle = "Larkvale Time Tracker";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "windowTitle = \"Larkvale Time Tracker\": the main window's title and toolbar title",
    "NavigationItem: activity, trends, stats, settings, account; rawValue is the id",
    "    title, systemImage; fromRawValue (exact match); allCases",
    "    sidebarItems = activity, trends, stats, settings (account is the account button)",
    "AppShell(environment, selection, accountFooter, banner, content): each slot built once",
    "    by the caller; sidebar rows, then the account button holding the footer",
    "    banner above the content; the caller switches the content by the selection",
    "    toolbar row: WindowTitle(windowTitle)",
    "    sidebarWidth = 200, contentMaxWidth = 900 (banner and page centred)",
    "ActivityPageLayout(environment, meters, filters, stream): takes the built widgets",
    "    meters, divider, filters, stream in a column, spacing = 16; only the stream grows",
    "    horizontalPadding = 24, topPadding = 20, streamBottomContentMargin = 16 (a table)",
    "FilterBar(search, filters, summary): filters is a list of controls, in row order",
    "    one line when it fits at ideal widths; else search and summary, controls below",
    "    searchMinimumWidth = 160, searchMaximumWidth = 240 (also the ideal width)",
    "    itemSpacing = 12, controlSpacing = 6, minimumGap = 8, lineSpacing = 8",
    "TrendsPageLayout(environment, charts, bestsAndStreaks, recommendations): scrolls",
    "    charts (a list, a block each), then PageSection \"Bests and streaks\" holding the",
    "    bestsAndStreaks list, bestsAndStreaksSpacing = 18; PageSection \"Recommendations\"",
    "StatsPageLayout(picker, navigator, sections): scrolls; sections a list, a block each",
    "    picker and navigator side by side at the leading edge, controlSpacing = 12",
    "    both pages: PageScrollFrame, spacing = 28, sideMargin = 24, verticalMargin = 20",
    "PageSection(environment, title, content): SectionTitle over content, spacing = 10",
    "ChartSection(environment, title, picker, navigator, chart): spacing = 10, chart below",
    "    row of SectionTitle, picker, spacer, navigator at the trailing edge, rowSpacing = 12",
    "SettingsPageLayout(environment, scrollTarget = constant none); addSection(section)",
    "    sections 22 apart, scrolling, padding 24 and 20, at most maximumFormWidth = 680, centred",
    "    setScrollId(view, id): a target id animates that view to the middle, then none",
    "AccountPageLayout(environment, status, actions, details): spacing = 20, leading edge",
    "    status, actions row 10 apart, divider, details; padding 24 sides, 20 top and bottom",
    "DialogLayout(environment, title, content, actions list): width = 480 with padding = 24",
    "    bold title2 title, content, trailing actions 10 apart, 4 more above; spacing = 14",
    "PastDayPreviewLayout(environment, eyebrow, title, subtitle, Slots); setSubtitle(text)",
    "    run once: headline, ribbon, status, stats(row), breakdown, footerNote, footerAction(size)",
    "    hero, ribbon block, stats row, breakdown: spacingBefore = 0, 36, 28, 36; footer pinned",
    "    an empty section takes no height or gap; width = 720, idealHeight = 780",
    "    entranceDuration = 0.5, entranceStagger = 0.08, entranceRise = 8 (Reduce Motion: none)",
    "PastDayPreviewSection(environment, title, content(column)): titleSpacing = 12",
    "    card: contentSpacing = 22, padding = 20",
});

} // namespace larkvale::LayoutModule
