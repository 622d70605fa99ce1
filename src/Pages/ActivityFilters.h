#pragma once

#include "Core/RawValue.h"
#include "Pages/Locale.h"
#include "Pages/PageText.h"
#include "Pages/StreamRow.h"
#include "Platform/Date.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// Kinds of stream row, each with its switch in the filter bar.
enum class ActivityRowKind { apps, windows, media, system };

template <> struct RawValues<ActivityRowKind> {
    static constexpr std::array<std::string_view, 4> values = {"apps", "windows", "media",
                                                               "system"};
};

/// "Apps", "Windows", "Media", "System".
std::string_view label(ActivityRowKind kind);

/// Closed sessions shorter than this are hidden; the cases are their seconds.
enum class ShortSessionThreshold {
    off = 0,
    fiveSeconds = 5,
    tenSeconds = 10,
    thirtySeconds = 30,
    oneMinute = 60,
};

namespace ShortSessionThresholds {
/// In the order the filter bar offers them.
inline constexpr std::array<ShortSessionThreshold, 5> allCases = {
    ShortSessionThreshold::off, ShortSessionThreshold::fiveSeconds,
    ShortSessionThreshold::tenSeconds, ShortSessionThreshold::thirtySeconds,
    ShortSessionThreshold::oneMinute};

/// The threshold of exactly these seconds; none for any other number.
std::optional<ShortSessionThreshold> fromSeconds(int seconds);
} // namespace ShortSessionThresholds

constexpr int seconds(ShortSessionThreshold threshold) {
    return static_cast<int>(threshold);
}

/// "Nothing", "5 s", "10 s", "30 s", "1 min".
std::string_view label(ShortSessionThreshold threshold);

/// What the user narrowed the activity stream to: a search text, kinds switched off and
/// a least length of closed sessions.
struct ActivityFilters {
    /// As typed, untrimmed.
    std::string searchText;
    std::set<ActivityRowKind> hiddenKinds;
    ShortSessionThreshold shortSessionThreshold = ShortSessionThreshold::tenSeconds;

    /// No search, every kind shown, closed sessions under 10 s hidden.
    static ActivityFilters standard() { return {}; }

    /// All three fields as in standard(): a search text of one space is not standard.
    bool isStandard() const { return *this == standard(); }

    /// Whether the row is shown. The search looks at the stored names (an application's
    /// name, not the title its row shows), ignoring case by the user's locale.
    bool includes(const StreamRow& row, Date now) const;
    bool includes(const StreamRow& row, Date now, const Locale& locale) const;

    bool operator==(const ActivityFilters&) const = default;
};

/// What the filters look at in one row, kept with the row so that it can be asked again
/// cheaply: each keystroke of a search asks every row.
struct FilterableRow {
    explicit FilterableRow(const StreamRow& row);

    ActivityRowKind kind;
    /// End minus start of a session or media stretch that has ended; none for open ones and
    /// events.
    std::optional<double> closedDuration;
    /// The stored names a search looks at, not the texts the row shows.
    std::vector<std::string> searchable;
    /// `searchable` folded by the rules of the search that asked last.
    std::vector<std::u16string> folded;
    std::optional<PageText::Search> foldedFor;
};

/// Filters made ready for many rows: the query trimmed and folded once.
class ActivityRowFilter {
public:
    ActivityRowFilter(const ActivityFilters& filters, const Locale& locale);

    /// Folds the row's searchable texts when a search first needs them.
    bool includes(FilterableRow& row) const;
    /// Every row this filter shows, `wider` shows too: only the search grew.
    bool narrows(const ActivityRowFilter& wider) const;

    /// The row's kind is shown and it is not a closed session shorter than the threshold.
    bool admits(const FilterableRow& row) const;
    /// The same kinds and threshold as `other`: the two differ in their search at most.
    bool admitsAsDoes(const ActivityRowFilter& other) const {
        return hiddenKinds_ == other.hiddenKinds_ && threshold_ == other.threshold_;
    }
    /// The search, trimmed and folded.
    const PageText::Search& query() const { return query_; }
    /// Whether the search `query` finds the row (folding its texts when first needed).
    static bool finds(const PageText::Search& query, FilterableRow& row);

private:
    std::set<ActivityRowKind> hiddenKinds_;
    ShortSessionThreshold threshold_;
    PageText::Search query_;
};

} // namespace larkvale
