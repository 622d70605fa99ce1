#pragma once

#include <array>
#include <string_view>

namespace larkvale::PagesModule {

inline constexpr std::string_view name = "Pages";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "Delivery: everyValue, laterValues, distinctValues, changes: which values of a source a",
    "    page model is handed, always on a later turn of the main queue",
    "Subscriptions(mainQueue): follow(published, [map,] rule, model, handler),",
    "    follow(list, rule, model, handler) with ListSnapshot{rows, change}, follow(signal,",
    "    model, handler) for every emission, forward(model, notify, sources...) to announce",
    "    another object's changes; each holds the model weakly and ends with the model",
    "WeakModel(model): callback(action), binding(fallback, get, set) that reads the fallback",
    "    once the model is gone, load(tasks, mainQueue, work, finish) with the result back on",
    "    the main thread while the model lives",
    "Locale(name), Locale::current(time | numbers | text) (LC_ALL, then LC_TIME, LC_NUMERIC",
    "    or LC_CTYPE, then LANG), FormatDefaults::current()",
    "DateFormatter(skeleton, locale), shortTime(locale): string(date, calendar) on the",
    "    calendar's wall clock; pattern, amSymbol, pmSymbol; weekdaySymbols(locale)",
    "NumberText::grouped(value, locale): \"10,000\", \"10.000\"",
    "WallClock::date(calendar, components, skipped, repeated): wall times a clock change",
    "    skips (next time, shifted forward or back, strict) or repeats (first, last)",
    "PageText: dotJoiner, rangeJoiner, ellipsis, missingMark; trimmed(text, spacesAndTabs |",
    "    whitespaceAndNewlines); characterCount and cut(text, limit) in user-perceived",
    "    characters; Search(query, locale).occursIn(text), containsIgnoringCase",
    "DurationText: seconds (\"1m 5s\"), wholeMinutes (\"0m\" below one), streakMinutes",
    "    (\"45m\", \"1h 5m\"), preview (\"<1m\")",
    "StreamRow: session(focus session, minutes), media(media session), event(event)",
    "ActivityFilters{searchText, hiddenKinds, shortSessionThreshold}: standard(),",
    "    isStandard(), includes(row, now[, locale]); ActivityRowKind, ShortSessionThreshold",
    "    with labels",
    "StreamRowText: content(session, hidesTitle | media | event), summary(session, minutes,",
    "    now), totalItems(minutes), durationText(seconds), appsWithSingleTitle(sessions),",
    "    titleHiddenSessionIdentifier(sessions, isAccessibilityTrusted)",
    "StreamRowActions::plan(row) -> [RowActionPlan] (disableEventType, blockTerm,",
    "    disableMetric with title and toast); actionIdentifier(position)",
    "ActivityPageModel::make(sources, services): the activity stream's meterDials, rows,",
    "    totalRowCount, hasMoreEvents and filters; kindBinding(kind), filterSummary(),",
    "    resetFilters(), loadMore(), loadMoreAction(); rows' actions block and purge terms;",
    "    the logs are read and purged in the background",
    "TrendPeriods: period(range, offset, now, calendar), label(range, offset, period, now,",
    "    calendar[, defaults]), dayStarts(period, calendar)",
    "PastDayPreviewText(calendar, locale): durationText, timeRange, ribbonSegments,",
    "    videoIntervals, axisLabels, nightIntervals, tiles(summary, appHistory),",
    "    switchFrequency, purposeShares, appRows; PastDayTile, PastDayAppRow,",
    "    PastDayAppHistoryState",
    "PastDayPreviewModel::make(reading, icons, purposeTable, clock, mainQueue, calendar,",
    "    locale): display (PastDayPreviewDisplay with its breakdown: purposes, opened apps or",
    "    hidden), load() (loading, then the system history, then the app switches; the newest",
    "    load wins), icon(bundleIdentifier) cached with its misses; static display(summary,",
    "    window, isReadingAppHistory, text)",
    "PastDayReading: readSystemHistory, readFrontmostChanges answered on the main thread;",
    "    BackgroundPastDayReading(reader, tasks, mainQueue) runs the reader off it",
    "ApplicationIcons: icon(bundleIdentifier); DesktopApplicationIcons(workspace) reads the",
    "    desktop entry's Icon for desktop-file ids only",
});

} // namespace larkvale::PagesModule
