#include "Pages/ActivityFilters.h"

#include "Pages/Overloaded.h"
#include "Pages/PageText.h"
#include "Pages/StreamRowText.h"

#include <algorithm>
#include <vector>

namespace larkvale {

namespace {

ActivityRowKind kind(const StreamRow& row) {
    return std::visit(Overloaded{
                          [](const StreamRow::Session& session) {
                              const SessionStartReason reason = session.session.startReason;
                              return reason == SessionStartReason::windowSwitch ||
                                             reason == SessionStartReason::titleChange
                                         ? ActivityRowKind::windows
                                         : ActivityRowKind::apps;
                          },
                          [](const MediaSession&) { return ActivityRowKind::media; },
                          [](const Event&) { return ActivityRowKind::system; },
                      },
                      row.content);
}

// End minus start of a session or media stretch that has ended; none for open ones and
// events.
std::optional<double> closedDuration(const StreamRow& row) {
    const auto length = [](Date start, const std::optional<Date>& end) -> std::optional<double> {
        if (!end) {
            return std::nullopt;
        }
        return Seconds(*end - start).count();
    };
    return std::visit(Overloaded{
                          [&](const StreamRow::Session& session) {
                              return length(session.session.start, session.session.end);
                          },
                          [&](const MediaSession& media) { return length(media.start, media.end); },
                          [](const Event&) -> std::optional<double> { return std::nullopt; },
                      },
                      row.content);
}

// The stored names a search looks at, not the texts the row shows.
std::vector<std::string> searchableText(const StreamRow& row) {
    return std::visit(Overloaded{
                          [](const StreamRow::Session& session) {
                              return session.session.fields.searchableValues();
                          },
                          [](const MediaSession& media) { return std::vector{media.app}; },
                          [](const Event& event) {
                              const std::optional<StreamRowContent> shown =
                                  StreamRowText::content(event);
                              return shown ? std::vector{shown->title} : std::vector<std::string>();
                          },
                      },
                      row.content);
}

} // namespace

std::string_view label(ActivityRowKind kind) {
    constexpr std::array<std::string_view, 4> labels = {"Apps", "Windows", "Media", "System"};
    return labels[static_cast<std::size_t>(kind)];
}

std::optional<ShortSessionThreshold> ShortSessionThresholds::fromSeconds(int seconds) {
    for (const ShortSessionThreshold threshold : allCases) {
        if (larkvale::seconds(threshold) == seconds) {
            return threshold;
        }
    }
    return std::nullopt;
}

std::string_view label(ShortSessionThreshold threshold) {
    switch (threshold) {
    case ShortSessionThreshold::off:
        return "Nothing";
    case ShortSessionThreshold::fiveSeconds:
        return "5 s";
    case ShortSessionThreshold::tenSeconds:
        return "10 s";
    case ShortSessionThreshold::thirtySeconds:
        return "30 s";
    case ShortSessionThreshold::oneMinute:
        return "1 min";
    }
    return {};
}

bool ActivityFilters::includes(const StreamRow& row, Date now) const {
    return includes(row, now, Locale::current(Locale::Category::text));
}

bool ActivityFilters::includes(const StreamRow& row, Date /*now*/, const Locale& locale) const {
    FilterableRow filterable(row);
    return ActivityRowFilter(*this, locale).includes(filterable);
}

FilterableRow::FilterableRow(const StreamRow& row)
    : kind(larkvale::kind(row)), closedDuration(larkvale::closedDuration(row)),
      searchable(searchableText(row)) {}

ActivityRowFilter::ActivityRowFilter(const ActivityFilters& filters, const Locale& locale)
    : hiddenKinds_(filters.hiddenKinds), threshold_(filters.shortSessionThreshold),
      query_(PageText::trimmed(filters.searchText, PageText::Trim::spacesAndTabs), locale) {}

bool ActivityRowFilter::includes(FilterableRow& row) const {
    return admits(row) && finds(query_, row);
}

bool ActivityRowFilter::admits(const FilterableRow& row) const {
    if (hiddenKinds_.contains(row.kind)) {
        return false;
    }
    return !(row.closedDuration && seconds(threshold_) > *row.closedDuration);
}

bool ActivityRowFilter::finds(const PageText::Search& query, FilterableRow& row) {
    if (query.isEmpty()) {
        return true;
    }
    if (!row.foldedFor || !row.foldedFor->usesRulesOf(query)) {
        row.folded.clear();
        for (const std::string& text : row.searchable) {
            row.folded.push_back(query.fold(text));
        }
        row.foldedFor = query;
    }
    return std::ranges::any_of(
        row.folded, [&](const std::u16string& text) { return query.occursInFolded(text); });
}

bool ActivityRowFilter::narrows(const ActivityRowFilter& wider) const {
    return hiddenKinds_ == wider.hiddenKinds_ && threshold_ == wider.threshold_ &&
           query_.narrows(wider.query_);
}

} // namespace larkvale
