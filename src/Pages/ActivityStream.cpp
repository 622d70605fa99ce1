#include "Pages/ActivityStream.h"

#include "Core/ContextMetric.h"
#include "Core/MediaStream.h"
#include "Core/SessionLedger.h"
#include "Pages/Overloaded.h"
#include "Pages/StreamRowText.h"

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

namespace larkvale {

namespace {

// The fields every row has; the rest stay empty.
TableRow plainRow(std::string id, Date timestamp, const StreamRowContent& content) {
    TableRow row;
    row.id = std::move(id);
    row.timestamp = timestamp;
    row.title = content.title;
    row.rowType = content.rowType;
    return row;
}

TableRow sessionRow(const StreamRow::Session& row, bool hidesTitle,
                    std::optional<InlineNotice> notice, Date now) {
    const StreamRowContent content = StreamRowText::content(row.session, hidesTitle);
    SessionSummary summary = StreamRowText::summary(row.session, row.buckets, now);
    TableRow table = plainRow(row.session.id.string(), row.session.start, content);
    table.subtitle = content.detail;
    table.notice = std::move(notice);
    table.duration = std::move(summary.duration);
    table.activity = std::move(summary.activity);
    table.totals = std::move(summary.totals);
    for (ContextItem& item : summary.items) {
        table.details.push_back({std::string(displayName(item.metric)), std::move(item.value)});
    }
    return table;
}

TableRow mediaRow(const MediaSession& media) {
    TableRow table =
        plainRow("media-" + media.id.string(), media.start, StreamRowText::content(media));
    if (media.end) {
        table.duration = StreamRowText::durationText(Seconds(*media.end - media.start).count());
    }
    return table;
}

Date timestampOf(const StreamRow& row) {
    return std::visit(
        Overloaded{[](const StreamRow::Session& session) { return session.session.start; },
                   [](const MediaSession& media) { return media.start; },
                   [](const Event& event) { return event.date; }},
        row.content);
}

const Uuid& idOf(const StreamRow& row) {
    return std::visit(Overloaded{[](const StreamRow::Session& session) -> const Uuid& {
                                     return session.session.id;
                                 },
                                 [](const MediaSession& media) -> const Uuid& { return media.id; },
                                 [](const Event& event) -> const Uuid& { return event.id; }},
                      row.content);
}

} // namespace

ActivityStream::ActivityStream(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

void ActivityStream::regroup(const Inputs& inputs) {
    groups_.clear();
    for (const SessionMinute& minute : inputs.minutes) {
        groups_[minute.sessionIdentifier].push_back(&minute);
    }
    groupedVersion_ = inputs.minutesVersion;
}

bool ActivityStream::buckets(const Entry& entry,
                             const std::vector<const SessionMinute*>& group) const {
    const auto& held = std::get<StreamRow::Session>(entry.source.content).buckets;
    return std::ranges::equal(
        held, group,
        [](const SessionMinute& minute, const SessionMinute* other) { return minute == *other; });
}

TableRow ActivityStream::write(Entry& entry, Date now) const {
    TableRow row = std::visit(
        Overloaded{[&](const StreamRow::Session& session) {
                       std::optional<InlineNotice> notice;
                       if (entry.showsNotice) {
                           notice = InlineNotice{"eye.slash", "Title hidden", "Turn on in Settings",
                                                 callbacks_.showAccessibilitySettings};
                       }
                       if (session.session.isOpen()) {
                           entry.countedTo = now;
                       }
                       return sessionRow(session, entry.hidesTitle, std::move(notice), now);
                   },
                   [](const MediaSession& media) { return mediaRow(media); },
                   [](const Event& event) {
                       // Only events with content get an entry; their badge is always system.
                       return plainRow(event.id.string(), event.date,
                                       *StreamRowText::content(event));
                   }},
        entry.source.content);
    row.actions = callbacks_.actions(entry.source);
    entry.isWritten = true;
    return row;
}

ListChange ActivityStream::update(const Inputs& inputs, std::vector<TableRow>& rows) {
    ++generation_;
    if (groupedVersion_ != inputs.minutesVersion) {
        regroup(inputs);
    }
    // New filters ask every row again, except that a search that only grew cannot bring
    // back a row it hid.
    bool refilters = false;
    bool narrows = false;
    if (filters_ != inputs.filters || locale_ != inputs.locale) {
        ActivityRowFilter next(inputs.filters, inputs.locale);
        narrows = filter_ && next.narrows(*filter_);
        filter_.emplace(std::move(next));
        filters_ = inputs.filters;
        locale_ = inputs.locale;
        refilters = true;
    }

    std::size_t position = 0;
    // Finds the entry of `id` and renews it when `isSame` says its record changed.
    const auto place = [&](const Uuid& id, const auto& isSame, const auto& makeSource) -> Entry& {
        auto found = entries_.find(id);
        if (found == entries_.end()) {
            found = entries_.try_emplace(id, makeSource()).first;
            found->second.passes = filter_->includes(found->second.filterable);
        } else if (!isSame(found->second)) {
            Entry& entry = found->second;
            entry.source = makeSource();
            entry.filterable = FilterableRow(entry.source);
            entry.isWritten = false;
            entry.parked.reset();
            entry.passes = filter_->includes(entry.filterable);
        } else if (refilters && (found->second.passes || !narrows)) {
            found->second.passes = filter_->includes(found->second.filterable);
        }
        Entry& entry = found->second;
        entry.position = position++;
        entry.seenIn = generation_;
        return entry;
    };
    const auto stale = [](Entry& entry) {
        entry.isWritten = false;
        entry.parked.reset();
    };

    std::vector<FocusSession> sessions =
        SessionLedger::focusSessions(inputs.events, inputs.minutes, inputs.now);
    const std::set<std::string> singleTitleApps = StreamRowText::appsWithSingleTitle(sessions);
    static const std::vector<const SessionMinute*> noMinutes;
    std::vector<Entry*> placed;
    placed.reserve(inputs.events.size());
    for (const FocusSession& session : sessions) {
        const auto group = groups_.find(session.id);
        const auto& minutes = group == groups_.end() ? noMinutes : group->second;
        Entry& entry = place(
            session.id,
            [&](Entry& held) {
                const auto* row = std::get_if<StreamRow::Session>(&held.source.content);
                return row != nullptr && row->session == session &&
                       (held.minutesVersion == inputs.minutesVersion || buckets(held, minutes));
            },
            [&] {
                std::vector<SessionMinute> copied;
                copied.reserve(minutes.size());
                for (const SessionMinute* minute : minutes) {
                    copied.push_back(*minute);
                }
                return StreamRow::session(session, std::move(copied));
            });
        entry.minutesVersion = inputs.minutesVersion;
        const auto& app = session.app();
        if (const bool hides = app && singleTitleApps.contains(*app); hides != entry.hidesTitle) {
            entry.hidesTitle = hides;
            stale(entry);
        }
        // An open session's duration counts up to now.
        if (session.isOpen() && entry.countedTo != inputs.now) {
            stale(entry);
        }
        placed.push_back(&entry);
    }
    // The notice goes to the newest visible session that could show a title.
    std::vector<FocusSession> visibleSessions;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (placed[i]->passes) {
            visibleSessions.push_back(std::move(sessions[i]));
        }
    }
    const std::optional<Uuid> titleHidden =
        StreamRowText::titleHiddenSessionIdentifier(visibleSessions, inputs.isAccessibilityTrusted);
    for (Entry* entry : placed) {
        const bool shows =
            titleHidden == std::get<StreamRow::Session>(entry->source.content).session.id;
        if (shows != entry->showsNotice) {
            entry->showsNotice = shows;
            stale(*entry);
        }
    }

    // A media stretch or an event: its entry holds the same record.
    const auto placeRecord = [&](const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        placed.push_back(&place(
            record.id,
            [&](const Entry& held) {
                const auto* row = std::get_if<Record>(&held.source.content);
                return row != nullptr && *row == record;
            },
            [&] { return StreamRow{record}; }));
    };
    for (const MediaSession& media : SessionLedger::mediaSessions(inputs.events, inputs.now)) {
        // Audio playback never becomes a row.
        if (media.stream != MediaStream::audioOutput) {
            placeRecord(media);
        }
    }
    for (const Event& event : inputs.events) {
        if (StreamRowText::content(event)) {
            placeRecord(event);
        }
    }
    totalRowCount_ = placed.size();

    // Newest first; rows of one instant keep the order session, media, event.
    std::vector<Entry*> shown;
    std::ranges::copy_if(placed, std::back_inserter(shown), &Entry::passes);
    std::ranges::sort(shown, [](const Entry* a, const Entry* b) {
        const Date first = timestampOf(a->source);
        const Date second = timestampOf(b->source);
        return first != second ? first > second : a->position < b->position;
    });

    // The rows in their new order: written anew where their inputs changed, otherwise moved
    // from where they were shown or parked.
    std::vector<TableRow> next;
    next.reserve(shown.size());
    std::vector<Uuid> nextIds;
    nextIds.reserve(shown.size());
    std::vector<bool> taken(rows.size(), false);
    // Whether row i shows what row i showed before.
    std::vector<bool> kept;
    kept.reserve(shown.size());
    for (Entry* entry : shown) {
        bool same = false;
        if (!entry->isWritten) {
            TableRow row = write(*entry, inputs.now);
            same = entry->shownAt && rows[*entry->shownAt] == row;
            next.push_back(std::move(row));
        } else if (entry->shownAt) {
            next.push_back(std::move(rows[*entry->shownAt]));
            same = true;
        } else {
            next.push_back(std::move(*entry->parked));
            entry->parked.reset();
        }
        if (entry->shownAt) {
            taken[*entry->shownAt] = true;
            same = same && *entry->shownAt == kept.size();
        }
        kept.push_back(same);
    }
    for (std::size_t i = 0; i < shownIds_.size(); ++i) {
        const auto found = entries_.find(shownIds_[i]);
        if (found == entries_.end()) {
            continue;
        }
        Entry& entry = found->second;
        if (!taken[i] && entry.seenIn == generation_ && entry.isWritten) {
            entry.parked = std::move(rows[i]);
        }
        entry.shownAt.reset();
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->shownAt = i;
        nextIds.push_back(idOf(shown[i]->source));
    }
    std::erase_if(entries_, [&](const auto& item) { return item.second.seenIn != generation_; });

    const std::size_t before = rows.size();
    rows = std::move(next);
    shownIds_ = std::move(nextIds);

    const std::size_t common = std::min(before, rows.size());
    std::size_t first = 0;
    while (first < common && kept[first]) {
        ++first;
    }
    if (first == before) {
        return first == rows.size() ? ListChange::unchanged()
                                    : ListChange::appended(first, rows.size() - first);
    }
    if (before == rows.size() && std::all_of(kept.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                             kept.end(), [](bool same) { return same; })) {
        return ListChange::replaced(first);
    }
    return ListChange::reset();
}

} // namespace larkvale
