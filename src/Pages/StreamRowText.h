#pragma once

#include "Components/MinuteActivity.h"
#include "Components/TableRowType.h"
#include "Core/ContextMetric.h"
#include "Core/Event.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/SessionMinute.h"
#include "Platform/Date.h"
#include "Platform/Uuid.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace larkvale {

/// What a stream row shows of its record.
struct StreamRowContent {
    std::string title;
    /// The line under the title; absent when there is nothing to show.
    std::optional<std::string> detail;
    TableRowType rowType = TableRowType::app;

    bool operator==(const StreamRowContent&) const = default;
};

/// One context figure of a session.
struct ContextItem {
    ContextMetric metric;
    std::string value;

    bool operator==(const ContextItem&) const = default;
};

/// What a session row shows of the session's minutes.
struct SessionSummary {
    std::string duration;
    /// One entry per well-sampled minute, oldest first.
    std::vector<MinuteActivity> activity;
    /// The input totals line.
    std::optional<std::string> totals;
    /// In the declared order of the metrics.
    std::vector<ContextItem> items;

    bool operator==(const SessionSummary&) const = default;
};

/// The texts and values of the activity stream's rows, and the two rules about window
/// titles: which applications have them left out, and which row says they are hidden.
namespace StreamRowText {

/// Window titles and hosts are cut to this many characters in rows, menus and toasts.
inline constexpr std::size_t shownCharacters = 60;

StreamRowContent content(const FocusSession& session, bool hidesTitle);
StreamRowContent content(const MediaSession& media);
/// Absent for an event that gets no row of its own (session and media starts and stops).
std::optional<StreamRowContent> content(const Event& event);

SessionSummary summary(const FocusSession& session, std::span<const SessionMinute> buckets,
                       Date now);

/// The context figures of the sum of the minutes; empty for none.
std::vector<ContextItem> totalItems(std::span<const SessionMinute> buckets);

/// The stream's duration text ("1m 5s"); the stats tiles use it too.
std::string durationText(double seconds);

/// The applications whose titled sessions all carry one and the same title: their rows
/// leave the title out (it says nothing the application name does not).
std::set<std::string> appsWithSingleTitle(std::span<const FocusSession> sessions);

/// Without the Accessibility permission, the newest session that could show a title (not
/// blocked, not the login window) carries the "Title hidden" notice when it has none.
std::optional<Uuid> titleHiddenSessionIdentifier(std::span<const FocusSession> sessions,
                                                 bool isAccessibilityTrusted);
/// Not blocked and not the login window: a session whose row could show a title.
bool couldShowTitle(const FocusSession& session);

} // namespace StreamRowText

} // namespace larkvale
