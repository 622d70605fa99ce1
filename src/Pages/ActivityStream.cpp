#include "Pages/ActivityStream.h"

#include "Core/ContextMetric.h"
#include "Core/EventKind.h"
#include "Core/MediaStream.h"
#include "Pages/Overloaded.h"
#include "Pages/StreamRowText.h"

#include <algorithm>
#include <string>
#include <utility>

namespace larkvale {

namespace {

using Placement = IncrementalSessionLedger::Placement;

// A search typed letter by letter grows one search per letter; past this many the chain
// starts again from the search typed last.
constexpr std::size_t longestChain = 64;

constexpr int sessionRank = 0;
constexpr int mediaRank = 1;
constexpr int eventRank = 2;

// The fields every row has; the rest stay empty.
TableRow plainRow(std::string id, Date timestamp, const StreamRowContent& content) {
    TableRow row;
    row.id = std::move(id);
    row.timestamp = timestamp;
    row.title = content.title;
    row.rowType = content.rowType;
    return row;
}

TableRow sessionRow(const FocusSession& session, std::span<const SessionMinute> buckets,
                    bool hidesTitle, std::optional<InlineNotice> notice, Date now) {
    const StreamRowContent content = StreamRowText::content(session, hidesTitle);
    SessionSummary summary = StreamRowText::summary(session, buckets, now);
    TableRow table = plainRow(session.id.string(), session.start, content);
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

// Adds an edit, joined to the one before when it carries on where that one ended.
void addEdit(std::vector<ListChange::Edit>& edits, ListChange::Edit::Kind kind, std::size_t at) {
    if (!edits.empty()) {
        ListChange::Edit& last = edits.back();
        const bool continues =
            kind == ListChange::Edit::Kind::removed ? last.at == at : last.at + last.count == at;
        if (last.kind == kind && continues) {
            ++last.count;
            return;
        }
    }
    edits.push_back({kind, at, 1});
}

// The simplest change that says what the edits say.
ListChange changeOf(std::vector<ListChange::Edit> edits, std::size_t rowCount) {
    if (edits.size() == 1) {
        const ListChange::Edit& only = edits.front();
        if (only.kind == ListChange::Edit::Kind::inserted && only.at + only.count == rowCount) {
            return ListChange::appended(only.at, only.count);
        }
        if (only.kind == ListChange::Edit::Kind::replaced && only.count == 1) {
            return ListChange::replaced(only.at);
        }
    }
    return ListChange::edited(std::move(edits));
}

} // namespace

ActivityStream::Entry::Entry(Record taken, Key at)
    : record(std::move(taken)), key(at), filterable(sourceOf(*this, {})) {}

ActivityStream::ActivityStream(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

bool ActivityStream::isBefore(const Entry& a, const Entry& b) {
    if (a.key.time != b.key.time) {
        return a.key.time > b.key.time;
    }
    if (a.key.rank != b.key.rank) {
        return a.key.rank < b.key.rank;
    }
    return a.key.order < b.key.order;
}

StreamRow ActivityStream::sourceOf(const Entry& entry, std::span<const SessionMinute> buckets) {
    return std::visit(
        Overloaded{[&](const FocusSession& session) {
                       return StreamRow::session(session, {buckets.begin(), buckets.end()});
                   },
                   [](const MediaSession& media) { return StreamRow::media(media); },
                   [](const Event& event) { return StreamRow::event(event); }},
        entry.record);
}

bool ActivityStream::passes(const Entry& entry) const {
    return entry.admitted && entry.found >= chain_.size();
}

void ActivityStream::touch(Entry& entry) {
    entry.isWritten = false;
    entry.parked.reset();
    if (!entry.isTouched) {
        entry.isTouched = true;
        touched_.push_back(&entry);
    }
}

void ActivityStream::restart() {
    ledger_.reset();
    buckets_.clear();
    titlesByApp_.clear();
    sessionsByApp_.clear();
    openSessions_.clear();
    takenAfter_ = 0;
    takenBefore_ = 0;
    isRestarting_ = true;
}

ActivityStream::Entry& ActivityStream::keep(const Uuid& id, Entry::Record record, Key key) {
    auto found = entries_.find(id);
    if (found == entries_.end()) {
        found = entries_.try_emplace(id, std::move(record), key).first;
        touch(found->second);
    } else {
        Entry& entry = found->second;
        entry.key = key;
        if (entry.record != record) {
            entry.record = std::move(record);
            FilterableRow filterable(sourceOf(entry, {}));
            entry.needsSearch = filterable.searchable != entry.filterable.searchable;
            if (entry.needsSearch) {
                entry.filterable = std::move(filterable);
            } else {
                entry.filterable.kind = filterable.kind;
                entry.filterable.closedDuration = filterable.closedDuration;
            }
            touch(entry);
        }
    }
    found->second.seenIn = generation_;
    return found->second;
}

void ActivityStream::takeEvent(const Event& event, Placement placement) {
    const std::int64_t order = placement == Placement::after ? ++takenAfter_ : --takenBefore_;
    if (event.kind == EventKind::sessionStart || isMediaStart(event.kind)) {
        startOrder_[event.id] = order;
    }
    ledger_.take(event, placement);
    if (StreamRowText::content(event)) {
        // Events stand newest first: the later taken, the higher.
        const auto found = entries_.find(event.id);
        const Key key{event.date, eventRank, -order};
        if (found == entries_.end() || isRestarting_) {
            keep(event.id, event, key);
        }
    }
}

void ActivityStream::takeSessions() {
    // A session's place among equal starts is the order its start was taken in; kept
    // entries keep theirs until a restart takes everything again.
    const auto keyOf = [&](const Uuid& id, Date start, int rank) {
        const auto kept = entries_.find(id);
        if (kept != entries_.end() && !isRestarting_) {
            return kept->second.key;
        }
        const auto order = startOrder_.find(id);
        return Key{start, rank, order != startOrder_.end() ? order->second : 0};
    };
    const auto& sessions = ledger_.focusSessions();
    for (std::size_t i = ledger_.focusChangedFrom(); i < sessions.size(); ++i) {
        const FocusSession& session = sessions[i];
        const bool isNew = isRestarting_ || !entries_.contains(session.id);
        Entry& entry = keep(session.id, session, keyOf(session.id, session.start, sessionRank));
        if (isNew) {
            noteTitle(entry);
        }
        const auto open = std::ranges::find(openSessions_, &entry);
        if (session.isOpen() && open == openSessions_.end()) {
            openSessions_.push_back(&entry);
        } else if (!session.isOpen() && open != openSessions_.end()) {
            openSessions_.erase(open);
        }
    }
    const auto& media = ledger_.mediaSessions();
    for (std::size_t i = ledger_.mediaChangedFrom(); i < media.size(); ++i) {
        // Audio playback never becomes a row.
        if (media[i].stream != MediaStream::audioOutput) {
            keep(media[i].id, media[i], keyOf(media[i].id, media[i].start, mediaRank));
        }
    }
}

bool ActivityStream::hidesTitle(const Entry& entry) const {
    const auto& app = std::get<FocusSession>(entry.record).app();
    if (!app) {
        return false;
    }
    const auto titles = titlesByApp_.find(*app);
    return titles != titlesByApp_.end() && titles->second.size() == 1;
}

void ActivityStream::noteTitle(Entry& entry) {
    const FocusSession& session = std::get<FocusSession>(entry.record);
    const auto update = [&](Entry& each) {
        const bool hides = hidesTitle(each);
        if (hides != each.hidesTitle) {
            each.hidesTitle = hides;
            touch(each);
        }
    };
    if (!session.app()) {
        update(entry);
        return;
    }
    auto& sessions = sessionsByApp_[*session.app()];
    sessions.push_back(&entry);
    if (session.fields.title) {
        auto& titles = titlesByApp_[*session.app()];
        const std::size_t before = titles.size();
        ++titles[*session.fields.title];
        // The application's sessions start or stop leaving their one title out.
        if (titles.size() != before && before <= 1) {
            for (Entry* each : sessions) {
                update(*each);
            }
            return;
        }
    }
    update(entry);
}

void ActivityStream::search(const PageText::Search& query) {
    if (!chain_.empty() && !chain_.back().usesRulesOf(query)) {
        chain_.clear();
    }
    // Back to the last search this one narrows (a letter taken back finds what it found).
    while (!chain_.empty() && !(query == chain_.back() || query.narrows(chain_.back()))) {
        chain_.pop_back();
    }
    if (chain_.empty() || chain_.size() >= longestChain) {
        chain_ = {query};
        for (auto& [id, entry] : entries_) {
            if (!entry.needsSearch) {
                entry.found = ActivityRowFilter::finds(query, entry.filterable) ? 1 : 0;
            }
        }
        return;
    }
    if (query == chain_.back()) {
        return;
    }
    // Only what the searches so far all found can be found by one that grew.
    chain_.push_back(query);
    const std::size_t length = chain_.size();
    for (auto& [id, entry] : entries_) {
        if (!entry.needsSearch && entry.found >= length - 1) {
            entry.found = ActivityRowFilter::finds(query, entry.filterable) ? length : length - 1;
        }
    }
}

void ActivityStream::findAlong(Entry& entry) {
    entry.needsSearch = false;
    entry.found = 0;
    while (entry.found < chain_.size() &&
           ActivityRowFilter::finds(chain_[entry.found], entry.filterable)) {
        ++entry.found;
    }
}

void ActivityStream::refilter(const View& view) {
    refiltered_ = filters_ != view.filters || locale_ != view.locale;
    if (refiltered_) {
        ActivityRowFilter next(view.filters, view.locale);
        const bool admitsOtherwise = !filter_ || !next.admitsAsDoes(*filter_);
        const bool searchesOtherwise = !filter_ || !(next.query() == filter_->query());
        filter_.emplace(std::move(next));
        filters_ = view.filters;
        locale_ = view.locale;
        if (admitsOtherwise) {
            for (auto& [id, entry] : entries_) {
                entry.admitted = filter_->admits(entry.filterable);
            }
        }
        if (searchesOtherwise) {
            search(filter_->query());
        }
    }
    for (Entry* entry : touched_) {
        // A session that closed may now be too short.
        entry->admitted = filter_->admits(entry->filterable);
        if (entry->needsSearch) {
            findAlong(*entry);
        }
    }
}

std::vector<ActivityStream::Entry*> ActivityStream::shownAfter() {
    if (isRestarting_) {
        std::vector<Entry*> shown;
        for (auto& [id, entry] : entries_) {
            if (entry.seenIn == generation_ && passes(entry)) {
                shown.push_back(&entry);
            }
        }
        std::ranges::sort(shown, [](const Entry* a, const Entry* b) { return isBefore(*a, *b); });
        return shown;
    }
    std::vector<Entry*> arriving;
    const auto arrives = [&](Entry& entry) {
        if (!entry.isShown && passes(entry)) {
            arriving.push_back(&entry);
        }
    };
    if (refiltered_) {
        for (auto& [id, entry] : entries_) {
            arrives(entry);
        }
    } else {
        for (Entry* entry : touched_) {
            arrives(*entry);
        }
    }
    std::ranges::sort(arriving, [](const Entry* a, const Entry* b) { return isBefore(*a, *b); });
    std::vector<Entry*> shown;
    shown.reserve(shown_.size() + arriving.size());
    auto next = arriving.begin();
    for (Entry* entry : shown_) {
        if (!passes(*entry)) {
            continue;
        }
        for (; next != arriving.end() && isBefore(**next, *entry); ++next) {
            shown.push_back(*next);
        }
        shown.push_back(entry);
    }
    shown.insert(shown.end(), next, arriving.end());
    return shown;
}

void ActivityStream::placeNotice(const std::vector<Entry*>& shown, const View& view) {
    // The newest shown session that could show a title carries the notice when it has none.
    Entry* holder = nullptr;
    if (!view.isAccessibilityTrusted) {
        for (Entry* entry : shown) {
            const auto* session = std::get_if<FocusSession>(&entry->record);
            if (session != nullptr && StreamRowText::couldShowTitle(*session)) {
                if (!session->fields.title) {
                    holder = entry;
                }
                break;
            }
        }
    }
    if (holder == noticeHolder_) {
        return;
    }
    if (noticeHolder_ != nullptr) {
        noticeHolder_->showsNotice = false;
        touch(*noticeHolder_);
    }
    if (holder != nullptr) {
        holder->showsNotice = true;
        touch(*holder);
    }
    noticeHolder_ = holder;
}

TableRow ActivityStream::write(Entry& entry, Date now) {
    static const std::vector<SessionMinute> noMinutes;
    const std::vector<SessionMinute>* buckets = &noMinutes;
    if (std::holds_alternative<FocusSession>(entry.record)) {
        const auto found = buckets_.find(std::get<FocusSession>(entry.record).id);
        if (found != buckets_.end()) {
            buckets = &found->second;
        }
    }
    TableRow row = std::visit(
        Overloaded{
            [&](const FocusSession& session) {
                std::optional<InlineNotice> notice;
                if (entry.showsNotice) {
                    notice = InlineNotice{"eye.slash", "Title hidden", "Turn on in Settings",
                                          callbacks_.showAccessibilitySettings};
                }
                if (session.isOpen()) {
                    entry.countedTo = now;
                }
                return sessionRow(session, *buckets, entry.hidesTitle, std::move(notice), now);
            },
            [](const MediaSession& media) { return mediaRow(media); },
            [](const Event& event) {
                // Only events with content get an entry; their badge is always system.
                return plainRow(event.id.string(), event.date, *StreamRowText::content(event));
            }},
        entry.record);
    row.actions = callbacks_.actions(sourceOf(entry, *buckets));
    entry.isWritten = true;
    return row;
}

ListChange ActivityStream::update(const Additions& additions, const View& view,
                                  std::vector<TableRow>& rows) {
    if (isRestarting_) {
        ++generation_;
    }
    // Older events newest first, each going before the one taken before it; newer ones in
    // the order recorded.
    for (const Event& event : additions.older) {
        takeEvent(event, Placement::before);
    }
    for (const Event& event : additions.newer) {
        takeEvent(event, Placement::after);
    }
    // A session's minutes stand in the order of the days they were read for.
    std::unordered_map<Uuid, std::vector<SessionMinute>> older;
    for (const SessionMinute& minute : additions.olderMinutes) {
        older[minute.sessionIdentifier].push_back(minute);
        ledger_.take(minute);
    }
    for (auto& [id, minutes] : older) {
        auto& held = buckets_[id];
        held.insert(held.begin(), minutes.begin(), minutes.end());
    }
    for (const SessionMinute& minute : additions.minutes) {
        buckets_[minute.sessionIdentifier].push_back(minute);
        ledger_.take(minute);
    }
    ledger_.settle();
    takeSessions();
    startOrder_.clear();
    // Sessions whose minutes changed write their rows again.
    const auto touchSession = [&](const Uuid& id) {
        const auto found = entries_.find(id);
        if (found != entries_.end()) {
            touch(found->second);
        }
    };
    for (const auto& [id, minutes] : older) {
        touchSession(id);
    }
    for (const SessionMinute& minute : additions.minutes) {
        touchSession(minute.sessionIdentifier);
    }
    // An open session's duration counts up to now.
    for (Entry* open : openSessions_) {
        if (open->countedTo != view.now) {
            touch(*open);
        }
    }

    refilter(view);
    std::vector<Entry*> shown = shownAfter();
    placeNotice(shown, view);
    const ListChange change = isRestarting_ ? republishAll(std::move(shown), view.now, rows)
                                            : republish(std::move(shown), view.now, rows);
    for (Entry* entry : touched_) {
        entry->isTouched = false;
    }
    touched_.clear();
    if (isRestarting_) {
        std::erase_if(entries_,
                      [&](const auto& item) { return item.second.seenIn != generation_; });
        isRestarting_ = false;
    }
    return change;
}

ListChange ActivityStream::republish(std::vector<Entry*> shown, Date now,
                                     std::vector<TableRow>& rows) {
    std::vector<ListChange::Edit> edits;
    if (shown == shown_) {
        // The same rows in the same places: only those asked anew are written again.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i]->isWritten) {
                rows[i] = write(*shown[i], now);
                addEdit(edits, ListChange::Edit::Kind::replaced, i);
            }
        }
        return changeOf(std::move(edits), rows.size());
    }
    // Both lists stand in the same order: one pass moves each kept row once.
    std::vector<TableRow>& next = spare_;
    next.clear();
    next.reserve(shown.size());
    std::size_t from = 0;
    const auto leaveUntil = [&](const Entry* kept) {
        while (from < shown_.size() && shown_[from] != kept) {
            Entry& leaving = *shown_[from];
            leaving.isShown = false;
            if (leaving.isWritten) {
                leaving.parked = std::move(rows[from]);
            }
            addEdit(edits, ListChange::Edit::Kind::removed, next.size());
            ++from;
        }
    };
    for (Entry* entry : shown) {
        if (entry->isShown) {
            leaveUntil(entry);
            if (entry->isWritten) {
                next.push_back(std::move(rows[from]));
            } else {
                next.push_back(write(*entry, now));
                addEdit(edits, ListChange::Edit::Kind::replaced, next.size() - 1);
            }
            ++from;
        } else {
            if (entry->isWritten && entry->parked) {
                next.push_back(std::move(*entry->parked));
                entry->parked.reset();
            } else {
                next.push_back(write(*entry, now));
            }
            entry->isShown = true;
            addEdit(edits, ListChange::Edit::Kind::inserted, next.size() - 1);
        }
    }
    leaveUntil(nullptr);
    std::swap(rows, next);
    next.clear();
    shown_ = std::move(shown);
    return changeOf(std::move(edits), rows.size());
}

ListChange ActivityStream::republishAll(std::vector<Entry*> shown, Date now,
                                        std::vector<TableRow>& rows) {
    // Every row may have moved: kept rows are found by where they were shown.
    std::unordered_map<const Entry*, std::size_t> shownAt;
    shownAt.reserve(shown_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        shownAt.emplace(shown_[i], i);
    }
    std::vector<TableRow> next;
    next.reserve(shown.size());
    std::vector<bool> taken(rows.size(), false);
    // Whether row i shows what row i showed before.
    std::vector<bool> kept;
    kept.reserve(shown.size());
    for (Entry* entry : shown) {
        const auto at = shownAt.find(entry);
        bool same = false;
        if (at != shownAt.end()) {
            taken[at->second] = true;
            if (entry->isWritten) {
                next.push_back(std::move(rows[at->second]));
                same = at->second == next.size() - 1;
            } else {
                next.push_back(write(*entry, now));
                same = rows[at->second] == next.back();
            }
        } else if (entry->isWritten && entry->parked) {
            next.push_back(std::move(*entry->parked));
            entry->parked.reset();
        } else {
            next.push_back(write(*entry, now));
        }
        kept.push_back(same);
    }
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        Entry& leaving = *shown_[i];
        leaving.isShown = false;
        if (!taken[i] && leaving.seenIn == generation_ && leaving.isWritten) {
            leaving.parked = std::move(rows[i]);
        }
    }
    for (Entry* entry : shown) {
        entry->isShown = true;
    }
    const std::size_t before = rows.size();
    rows = std::move(next);
    shown_ = std::move(shown);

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
