#pragma once

#include "Components/DayRibbon.h"
#include "Components/ShareBar.h"
#include "Core/PastDaySummary.h"
#include "Pages/DateFormatter.h"
#include "Pages/Locale.h"
#include "Pages/PastDayAppRow.h"
#include "Pages/PastDayTile.h"
#include "Platform/Calendar.h"
#include "Platform/DateInterval.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The texts and timeline of the first-run preview, made from a reconstructed window. Hours,
/// quarter hours, midnights and 06:00 are found on the calendar's clock; times and numbers
/// follow the locale. The formatters are made once with the value; everything else is
/// computed per call and never fails.
class PastDayPreviewText {
public:
    PastDayPreviewText(Calendar calendar, Locale locale);

    const Calendar& calendar() const { return calendar_; }
    const Locale& locale() const { return locale_; }

    /// "0m" for none (or not a number), "<1m" below a minute, then "45m", "1h", "1h 5m".
    static std::string durationText(double seconds);

    /// Start and end joined by " – "; in a 12-hour locale a range inside one half of the day
    /// shows its AM or PM once, after the end.
    std::string timeRange(const DateInterval& interval) const;

    /// Quarter hours of the calendar's clock, cut to the window, each painted by what filled
    /// most of it; blocks covered less than half are left out, and neighbours of one fill
    /// join into one segment whose help names the application with the most time.
    std::vector<DayRibbon::Segment> ribbonSegments(const PastDaySummary& summary) const;
    /// The quarter hours with video for at least half of them, neighbours joined.
    std::vector<DateInterval> videoIntervals(const PastDaySummary& summary) const;
    /// 00, 06, 12 and 18 o'clock inside the window but not in its last 90 minutes, then "Now"
    /// at its end.
    std::vector<DayRibbon::AxisLabel> axisLabels(const DateInterval& window) const;
    /// Midnight to 06:00 of every day the window touches, cut to it.
    std::vector<DateInterval> nightIntervals(const DateInterval& window) const;

    /// Always four: placeholders without a summary.
    std::vector<PastDayTile> tiles(const std::optional<PastDaySummary>& summary,
                                   PastDayAppHistoryState appHistory) const;
    /// "about every 2 min", "about every 88 s"; none without switches or screen time.
    static std::optional<std::string> switchFrequency(Seconds screenTime, std::int64_t switchCount);
    /// Purposes of at least a minute, longest first, then unclear time of at least a minute.
    static std::vector<PurposeShareEntry> purposeShares(const PastDaySummary& summary);
    /// The five applications with the most time, bars relative to the first.
    static std::vector<PastDayAppRow> appRows(const PastDaySummary& summary);

    static constexpr std::string_view screenOnLabel = "Screen on";
    static constexpr std::string_view nowLabel = "Now";
    static constexpr std::string_view unclearLabel = "Unclear";

private:
    std::string timeText(Date date) const;
    std::optional<std::string> periodSuffix(Date date) const;
    std::vector<DateInterval> ribbonBlocks(const DateInterval& window) const;
    std::string countText(std::int64_t count) const;
    PastDayTile switchesTile(const PastDaySummary& summary,
                             PastDayAppHistoryState appHistory) const;

    Calendar calendar_;
    Locale locale_;
    DateFormatter timeFormatter_;
    DateFormatter hourFormatter_;
};

} // namespace larkvale
