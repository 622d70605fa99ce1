#include "Pages/PastDayPreviewText.h"

#include "Components/Palette.h"
#include "Pages/DurationText.h"
#include "Pages/NumberText.h"
#include "Pages/PageText.h"
#include "Pages/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace larkvale {

namespace {

constexpr std::string_view noBreakSpace = "\u00A0";

// A time and its AM or PM never break apart: every space the formatters write becomes a
// no-break space.
std::string normalizingSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            out += noBreakSpace;
            ++i;
        } else if (text.substr(i).starts_with("\u202F") || text.substr(i).starts_with("\u2009")) {
            out += noBreakSpace;
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The key with the largest sum of durations; the first to appear wins a tie.
template <class Key> std::optional<Key> longest(const std::vector<std::pair<Key, Seconds>>& items) {
    std::vector<std::pair<Key, Seconds>> sums;
    for (const auto& item : items) {
        const auto found =
            std::ranges::find_if(sums, [&](const auto& sum) { return sum.first == item.first; });
        if (found == sums.end()) {
            sums.emplace_back(item);
        } else {
            found->second += item.second;
        }
    }
    std::optional<Key> best;
    Seconds bestSum{};
    for (const auto& [key, sum] : sums) {
        if (!best || sum > bestSum) {
            best = key;
            bestSum = sum;
        }
    }
    return best;
}

PurposeFill fillOf(const PastDaySegment& segment) {
    if (!segment.app) {
        return PurposeFill::activity();
    }
    return segment.isUnclear ? PurposeFill::unclear() : PurposeFill::of(segment.purpose);
}

struct RibbonPiece {
    PurposeFill fill;
    std::optional<PastDayApp> app;
    Seconds duration;
};

struct RibbonRun {
    DateInterval interval;
    PurposeFill fill;
    std::vector<RibbonPiece> pieces;
};

// Seconds of `block` that `intervals` cover.
Seconds coveredTime(const DateInterval& block, const std::vector<DateInterval>& intervals) {
    Seconds covered{};
    for (const DateInterval& interval : intervals) {
        if (const auto part = interval.clippedTo(block)) {
            covered += part->duration();
        }
    }
    return covered;
}

bool isMostlyCovered(Seconds covered, const DateInterval& block) {
    return covered >= 0.5 * block.duration();
}

std::string aboutEvery(std::int64_t count, std::string_view unit) {
    return "about every " + std::to_string(count) + " " + std::string(unit);
}

} // namespace

PastDayPreviewText::PastDayPreviewText(Calendar calendar, Locale locale)
    : calendar_(std::move(calendar)), locale_(std::move(locale)), timeFormatter_("jmm", locale_),
      hourFormatter_("j", locale_) {}

std::string PastDayPreviewText::durationText(double seconds) {
    return DurationText::preview(seconds);
}

std::string PastDayPreviewText::timeText(Date date) const {
    return normalizingSpaces(timeFormatter_.string(date, calendar_));
}

std::optional<std::string> PastDayPreviewText::periodSuffix(Date date) const {
    const std::string& symbol =
        calendar_.hour(date) > 11 ? timeFormatter_.pmSymbol() : timeFormatter_.amSymbol();
    if (symbol.empty()) {
        return std::nullopt;
    }
    return std::string(noBreakSpace) + symbol;
}

std::string PastDayPreviewText::timeRange(const DateInterval& interval) const {
    std::string start = timeText(interval.start);
    const std::string end = timeText(interval.end);
    const auto startSuffix = periodSuffix(interval.start);
    const auto endSuffix = periodSuffix(interval.end);
    if (startSuffix && endSuffix && *startSuffix == *endSuffix && start.ends_with(*startSuffix)) {
        start.resize(start.size() - startSuffix->size());
    }
    return start + std::string(PageText::rangeJoiner) + end;
}

std::vector<DateInterval> PastDayPreviewText::ribbonBlocks(const DateInterval& window) const {
    std::vector<DateInterval> blocks;
    const auto hour = calendar_.interval(CalendarUnit::hour, window.start);
    Date cursor = hour ? hour->start : window.start;
    while (cursor < window.end) {
        const auto next = calendar_.adding(CalendarUnit::minute, 15, cursor);
        if (!next || *next <= cursor) {
            break;
        }
        const DateInterval block{std::max(window.start, cursor), std::min(window.end, *next)};
        if (block.end > block.start) {
            blocks.push_back(block);
        }
        cursor = *next;
    }
    return blocks;
}

std::vector<DayRibbon::Segment>
PastDayPreviewText::ribbonSegments(const PastDaySummary& summary) const {
    std::vector<RibbonRun> runs;
    for (const DateInterval& block : ribbonBlocks(summary.window)) {
        std::vector<RibbonPiece> pieces;
        Seconds covered{};
        for (const PastDaySegment& segment : summary.segments) {
            if (const auto part = segment.interval.clippedTo(block)) {
                pieces.push_back({fillOf(segment), segment.app, part->duration()});
                covered += part->duration();
            }
        }
        if (!isMostlyCovered(covered, block)) {
            // Left out, so the runs around it no longer touch.
            continue;
        }
        std::vector<std::pair<PurposeFill, Seconds>> fills;
        for (const RibbonPiece& piece : pieces) {
            fills.emplace_back(piece.fill, piece.duration);
        }
        const PurposeFill fill = *longest(fills);
        std::erase_if(pieces, [&](const RibbonPiece& piece) { return !(piece.fill == fill); });
        if (!runs.empty() && runs.back().fill == fill && runs.back().interval.end == block.start) {
            runs.back().interval.end = block.end;
            runs.back().pieces.insert(runs.back().pieces.end(), pieces.begin(), pieces.end());
        } else {
            runs.push_back({block, fill, std::move(pieces)});
        }
    }
    std::vector<DayRibbon::Segment> segments;
    segments.reserve(runs.size());
    for (const RibbonRun& run : runs) {
        std::vector<std::pair<std::optional<PastDayApp>, Seconds>> apps;
        for (const RibbonPiece& piece : run.pieces) {
            apps.emplace_back(piece.app, piece.duration);
        }
        const auto app = longest(apps);
        const std::string label = app && *app ? (*app)->name : std::string(screenOnLabel);
        segments.push_back({run.interval, run.fill,
                            label + std::string(PageText::dotJoiner) + timeRange(run.interval)});
    }
    return segments;
}

std::vector<DateInterval> PastDayPreviewText::videoIntervals(const PastDaySummary& summary) const {
    std::vector<DateInterval> kept;
    for (const DateInterval& block : ribbonBlocks(summary.window)) {
        if (!isMostlyCovered(coveredTime(block, summary.videoIntervals), block)) {
            continue;
        }
        if (!kept.empty() && kept.back().end == block.start) {
            kept.back().end = block.end;
        } else {
            kept.push_back(block);
        }
    }
    return kept;
}

std::vector<DayRibbon::AxisLabel> PastDayPreviewText::axisLabels(const DateInterval& window) const {
    std::vector<DayRibbon::AxisLabel> labels;
    // Hour labels would crowd "Now" in the last 90 minutes.
    const Date cutoff = shifted(window.end, std::chrono::minutes(-90));
    const auto hour = calendar_.interval(CalendarUnit::hour, window.start);
    Date cursor = hour ? hour->start : window.start;
    while (cursor <= cutoff) {
        if (cursor > window.start && calendar_.hour(cursor) % 6 == 0) {
            labels.push_back({cursor, normalizingSpaces(hourFormatter_.string(cursor, calendar_))});
        }
        const auto next = calendar_.adding(CalendarUnit::hour, 1, cursor);
        if (!next || *next <= cursor) {
            break;
        }
        cursor = *next;
    }
    labels.push_back({window.end, std::string(nowLabel)});
    return labels;
}

std::vector<DateInterval> PastDayPreviewText::nightIntervals(const DateInterval& window) const {
    std::vector<DateInterval> nights;
    Date day = calendar_.startOfDay(window.start);
    while (day < window.end) {
        const DateComponents date = calendar_.components(day);
        const auto six = WallClock::date(
            calendar_, {.year = date.year, .month = date.month, .day = date.day, .hour = 6},
            WallClock::Skipped::nextTime, WallClock::Repeated::first);
        if (six) {
            const DateInterval night{std::max(window.start, day), std::min(window.end, *six)};
            if (night.end > night.start) {
                nights.push_back(night);
            }
        }
        const auto next = calendar_.adding(CalendarUnit::day, 1, day);
        if (!next) {
            break;
        }
        // Where a clock change skips midnight, the day starts later; the next night still
        // begins at the next day's start.
        const Date nextDay = calendar_.startOfDay(*next);
        if (nextDay <= day) {
            break;
        }
        day = nextDay;
    }
    return nights;
}

std::string PastDayPreviewText::countText(std::int64_t count) const {
    return NumberText::grouped(count, locale_);
}

std::vector<PastDayTile> PastDayPreviewText::tiles(const std::optional<PastDaySummary>& summary,
                                                   PastDayAppHistoryState appHistory) const {
    using Kind = PastDayTile::Kind;
    if (!summary) {
        return {{Kind::dayStarted, "", "Day started", std::nullopt, true},
                {Kind::longestStretch, "", "Longest stretch", std::nullopt, true},
                {Kind::appSwitches, "", "App switches", std::nullopt, true},
                {Kind::video, "", "Video", std::nullopt, true}};
    }
    std::vector<PastDayTile> tiles;
    tiles.push_back(
        {Kind::dayStarted,
         summary->dayStart ? timeText(*summary->dayStart) : std::string(PageText::missingMark),
         "Day started"});
    tiles.push_back(
        {Kind::longestStretch,
         durationText(summary->longestStretch ? summary->longestStretch->duration().count() : 0),
         "Longest stretch"});
    tiles.push_back(switchesTile(*summary, appHistory));
    if (summary->videoTime >= Seconds(300)) {
        tiles.push_back({Kind::video, durationText(summary->videoTime.count()), "Video"});
    } else {
        tiles.push_back(
            {Kind::screenSessions, countText(summary->displayOnSessionCount), "Screen sessions"});
    }
    return tiles;
}

PastDayTile PastDayPreviewText::switchesTile(const PastDaySummary& summary,
                                             PastDayAppHistoryState appHistory) const {
    using Kind = PastDayTile::Kind;
    switch (appHistory) {
    case PastDayAppHistoryState::reading:
        return {Kind::appSwitches, "", "App switches", std::nullopt, true};
    case PastDayAppHistoryState::available:
        return {Kind::appSwitches, countText(summary.appSwitchCount), "App switches",
                switchFrequency(summary.screenTime, summary.appSwitchCount)};
    case PastDayAppHistoryState::unavailable:
        break;
    }
    return {Kind::appsOpened, countText(static_cast<std::int64_t>(summary.openedApps.size())),
            "Apps opened"};
}

std::optional<std::string> PastDayPreviewText::switchFrequency(Seconds screenTime,
                                                               std::int64_t switchCount) {
    if (switchCount <= 0 || !(screenTime > Seconds(0))) {
        return std::nullopt;
    }
    // Held far below the range of a whole count, so that rounding cannot overflow.
    const double interval = std::min(screenTime.count() / static_cast<double>(switchCount), 1e15);
    if (interval >= 90) {
        return aboutEvery(std::llround(interval / 60), "min");
    }
    return aboutEvery(std::max<std::int64_t>(1, std::llround(interval)), "s");
}

std::vector<PurposeShareEntry> PastDayPreviewText::purposeShares(const PastDaySummary& summary) {
    std::vector<std::pair<Purpose, Seconds>> candidates;
    for (const Purpose purpose : allCases<Purpose>()) {
        const auto found = summary.purposeDurations.find(purpose);
        if (purpose != Purpose::unknown && found != summary.purposeDurations.end() &&
            found->second >= Seconds(60)) {
            candidates.emplace_back(purpose, found->second);
        }
    }
    std::ranges::stable_sort(candidates,
                             [](const auto& a, const auto& b) { return a.second > b.second; });
    struct Item {
        PurposeFill fill;
        std::string label;
        Seconds duration;
    };
    std::vector<Item> items;
    for (const auto& [purpose, duration] : candidates) {
        items.push_back({PurposeFill::of(purpose), Palette::label(purpose), duration});
    }
    if (summary.unclearTime >= Seconds(60)) {
        items.push_back({PurposeFill::unclear(), std::string(unclearLabel), summary.unclearTime});
    }
    Seconds total{};
    for (const Item& item : items) {
        total += item.duration;
    }
    std::vector<PurposeShareEntry> shares;
    if (!(total > Seconds(0))) {
        return shares;
    }
    for (const Item& item : items) {
        shares.emplace_back(item.label, item.fill, item.label, durationText(item.duration.count()),
                            item.duration / total);
    }
    return shares;
}

std::vector<PastDayAppRow> PastDayPreviewText::appRows(const PastDaySummary& summary) {
    const auto& usages = summary.appUsages;
    std::vector<PastDayAppRow> rows;
    if (usages.empty() || !(usages.front().duration > Seconds(0))) {
        return rows;
    }
    const Seconds first = usages.front().duration;
    for (std::size_t i = 0; i < std::min<std::size_t>(usages.size(), 5); ++i) {
        const PastDayAppUsage& usage = usages[i];
        rows.push_back({usage.app.bundleIdentifier, usage.app.name,
                        usage.isUnclear ? std::string(unclearLabel) : Palette::label(usage.purpose),
                        usage.isUnclear ? PurposeFill::unclear() : PurposeFill::of(usage.purpose),
                        usage.duration / first, durationText(usage.duration.count())});
    }
    return rows;
}

} // namespace larkvale
