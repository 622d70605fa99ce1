#pragma once

#include "Components/InlineNotice.h"
#include "Components/TableRow.h"
#include "Core/Event.h"
#include "Core/IncrementalSessionLedger.h"
#include "Core/SessionMinute.h"
#include "Pages/ActivityFilters.h"
#include "Pages/Locale.h"
#include "Pages/PageText.h"
#include "Pages/StreamRow.h"
#include "Platform/Date.h"
#include "Platform/PublishedList.h"
#include "Platform/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace larkvale {

/// The activity stream's rows, kept from one update to the next: the events and session
/// minutes that arrive are taken into the sessions where they belong, and only the rows they
/// reach are written, filtered and moved into place. A change of the filters asks each row
/// once and keeps the answer; a search that grows asks only the rows it showed. The rows are
/// always what writing every row anew from all the records gives.
class ActivityStream {
public:
    struct Callbacks {
        /// A row's menu entries.
        std::function<std::vector<RowAction>(const StreamRow&)> actions;
        /// The link of the "Title hidden" notice.
        std::function<void()> showAccessibilitySettings;
    };

    /// What the rows are written and filtered for.
    struct View {
        Date now;
        const ActivityFilters& filters;
        const Locale& locale;
        bool isAccessibilityTrusted = false;
    };

    /// Records that arrived since the last update. No id twice among all events taken.
    struct Additions {
        /// Recorded since, in the order recorded: later than every event taken before.
        std::span<const Event> newer;
        /// Read from the log since, newest first: earlier than every event taken before.
        std::span<const Event> older;
        /// Session minutes of the days before, read since: they go before the minutes taken
        /// before in their sessions.
        std::span<const SessionMinute> olderMinutes;
        /// Session minutes that came since, in order.
        std::span<const SessionMinute> minutes;
    };

    explicit ActivityStream(Callbacks callbacks);
    ActivityStream(const ActivityStream&) = delete;
    ActivityStream& operator=(const ActivityStream&) = delete;

    /// Takes the additions in and brings `rows` (the rows this stream published last) up to
    /// date, in place, for `view`; says how they changed.
    ListChange update(const Additions& additions, const View& view, std::vector<TableRow>& rows);

    /// Forgets every record taken in: the next update gets them all again (the logs were read
    /// anew). Rows whose records come back the same keep what was written for them.
    void restart();

    /// Rows before filtering, as of the last update.
    std::size_t totalRowCount() const { return entries_.size(); }

private:
    // Where a row stands: newest first; rows of one instant in the order session, media,
    // event, then in their order among their kind.
    struct Key {
        Date time;
        int rank = 0;
        std::int64_t order = 0;
    };

    struct Entry {
        using Record = std::variant<FocusSession, MediaSession, Event>;

        Entry(Record taken, Key at);

        Record record;
        Key key;
        FilterableRow filterable;
        // Not hidden by its kind or length.
        bool admitted = false;
        // How many of the searches in `chain_` find it, counted from the first.
        std::size_t found = 0;
        // Its record is new: the searches are asked once the filters are in place.
        bool needsSearch = true;
        bool hidesTitle = false;
        bool showsNotice = false;
        // The time an open session's duration was counted to.
        std::optional<Date> countedTo;
        // The written row is up to date (kept in the rows while shown, parked otherwise).
        bool isWritten = false;
        bool isShown = false;
        // Asked anew in this update: its record or what its row shows changed.
        bool isTouched = false;
        std::optional<TableRow> parked;
        std::uint64_t seenIn = 0;
    };

    static bool isBefore(const Entry& a, const Entry& b);
    static StreamRow sourceOf(const Entry& entry, std::span<const SessionMinute> buckets);

    bool passes(const Entry& entry) const;
    void touch(Entry& entry);
    Entry& keep(const Uuid& id, Entry::Record record, Key key);
    void takeEvent(const Event& event, IncrementalSessionLedger::Placement placement);
    void takeSessions();
    void noteTitle(Entry& entry);
    bool hidesTitle(const Entry& entry) const;
    void refilter(const View& view);
    void search(const PageText::Search& query);
    void findAlong(Entry& entry);
    std::vector<Entry*> shownAfter();
    void placeNotice(const std::vector<Entry*>& shown, const View& view);
    TableRow write(Entry& entry, Date now);
    ListChange republish(std::vector<Entry*> shown, Date now, std::vector<TableRow>& rows);
    ListChange republishAll(std::vector<Entry*> shown, Date now, std::vector<TableRow>& rows);

    Callbacks callbacks_;
    IncrementalSessionLedger ledger_;
    std::unordered_map<Uuid, Entry> entries_;
    // Each session's minutes, in the order they go in its row.
    std::unordered_map<Uuid, std::vector<SessionMinute>> buckets_;
    // Of each application, how many sessions carry each title, and its sessions.
    std::map<std::string, std::map<std::string, std::size_t>, std::less<>> titlesByApp_;
    std::unordered_map<std::string, std::vector<Entry*>> sessionsByApp_;
    std::vector<Entry*> openSessions_;
    // The order each start and event was taken in: rising for those after the rest, falling
    // for those before.
    std::int64_t takenAfter_ = 0;
    std::int64_t takenBefore_ = 0;
    std::unordered_map<Uuid, std::int64_t> startOrder_;
    std::vector<Entry*> touched_;

    std::optional<ActivityFilters> filters_;
    std::optional<Locale> locale_;
    std::optional<ActivityRowFilter> filter_;
    // Searches typed one after the other, each narrowing the one before.
    std::vector<PageText::Search> chain_;
    // The filters changed in this update: any row may come or go.
    bool refiltered_ = false;
    Entry* noticeHolder_ = nullptr;

    // The published rows' entries, in their order.
    std::vector<Entry*> shown_;
    std::vector<TableRow> spare_;
    std::uint64_t generation_ = 0;
    bool isRestarting_ = false;
};

} // namespace larkvale
