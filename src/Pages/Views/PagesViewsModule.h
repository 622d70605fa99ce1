#pragma once

#include <array>
#include <string_view>

namespace larkvale::PagesViewsModule {

inline constexpr std::string_view name = "PagesViews";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "ActivityPageLayout(environment, meters, filters, stream): dials, divider, filter bar and",
    "    the stream that takes the rest; a stream table ends its content 16 above the bottom",
    "FilterBar(search, filters, summary): one line when it fits at ideal widths, else the",
    "    controls on a second line at full size",
    "ActivityPage(model, environment): the Activity page bound to its model",
    "PastDayPreviewLayout(environment, eyebrow, title, subtitle, Slots{headline, ribbon,",
    "    status, stats(row), breakdown, footerNote, footerAction(size)}): the first-run",
    "    window's arrangement; empty slots collapse; sections come in one after another",
    "PastDayPreviewSection(environment, title, content(column)): a titled card",
    "PastDayPreviewPage(model, dismiss, onClose, environment): the first-run window's",
    "    content; windowIdentifier \"past-day-preview\", windowWidth, windowHeight",
    "SettingsPageLayout (sections in a scrolling column, scroll target by id), SettingsPage",
    "AccountPageLayout (status, actions, divider, details), AccountPage, AccountFooter,",
    "    AccountUpsellBanner",
    "DialogLayout (title, content, trailing actions, 480 wide), ReportProblemPage",
    "AnnouncedBinding<T>: a model binding its control follows on the model's announcements",
    "PageSection(title, content), ChartSection(title, picker, navigator, chart): titled blocks",
    "StatsPageLayout(picker, navigator, sections), TrendsPageLayout(charts, bestsAndStreaks,",
    "    recommendations): the scrolling frames of the stats and trends pages",
    "PageAppearance(page, appeared, disappeared), reportTo(page, model): a page coming on",
    "    screen and leaving it, told to its model",
    "StatsPage(model, environment), TrendsPage(model, environment), TrendChartSection",
});

} // namespace larkvale::PagesViewsModule
