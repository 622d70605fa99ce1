#pragma once

#include "Components/InlineNotice.h"
#include "Components/TableRow.h"
#include "Core/Event.h"
#include "Core/SessionMinute.h"
#include "Pages/ActivityFilters.h"
#include "Pages/Locale.h"
#include "Pages/StreamRow.h"
#include "Platform/Date.h"
#include "Platform/PublishedList.h"
#include "Platform/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace larkvale {

/// The activity stream's rows, kept from one rebuild to the next: each rebuild works out
/// the sessions, media stretches and events again (cheap), but writes out and filters only
/// the rows whose record, minutes, title rule or notice changed, and moves the others into
/// place. The result is the same as writing every row anew.
class ActivityStream {
public:
    struct Callbacks {
        /// A row's menu entries.
        std::function<std::vector<RowAction>(const StreamRow&)> actions;
        /// The link of the "Title hidden" notice.
        std::function<void()> showAccessibilitySettings;
    };

    struct Inputs {
        /// As loaded, newest first; no id twice.
        std::span<const Event> events;
        /// The session minutes the sessions take, stored ones before today's.
        std::span<const SessionMinute> minutes;
        /// Changes whenever `minutes` does.
        std::uint64_t minutesVersion = 0;
        Date now;
        const ActivityFilters& filters;
        const Locale& locale;
        bool isAccessibilityTrusted = false;
    };

    explicit ActivityStream(Callbacks callbacks);

    /// Brings `rows` (the rows this stream published last) up to date, in place, and says
    /// how they changed.
    ListChange update(const Inputs& inputs, std::vector<TableRow>& rows);

    /// Rows before filtering, as of the last update.
    std::size_t totalRowCount() const { return totalRowCount_; }

private:
    struct Entry {
        explicit Entry(StreamRow row) : source(std::move(row)), filterable(source) {}

        StreamRow source;
        FilterableRow filterable;
        bool hidesTitle = false;
        bool showsNotice = false;
        std::uint64_t minutesVersion = 0;
        /// The time an open session's duration was counted to.
        std::optional<Date> countedTo;
        /// The written row matches the inputs above.
        bool isWritten = false;
        bool passes = false;
        /// The written row while it is not shown.
        std::optional<TableRow> parked;
        /// Where the written row is among the published ones.
        std::optional<std::size_t> shownAt;
        /// Position in the unsorted stream: sessions, media, events.
        std::size_t position = 0;
        std::uint64_t seenIn = 0;
    };

    Entry& entryFor(StreamRow source, std::size_t position, const Inputs& inputs);
    bool buckets(const Entry& entry, const std::vector<const SessionMinute*>& group) const;
    void regroup(const Inputs& inputs);
    TableRow write(Entry& entry, Date now) const;

    Callbacks callbacks_;
    std::unordered_map<Uuid, Entry> entries_;
    std::unordered_map<Uuid, std::vector<const SessionMinute*>> groups_;
    std::optional<std::uint64_t> groupedVersion_;
    std::optional<ActivityFilters> filters_;
    std::optional<Locale> locale_;
    std::optional<ActivityRowFilter> filter_;
    /// The entries of the published rows, in their order.
    std::vector<Uuid> shownIds_;
    std::uint64_t generation_ = 0;
    std::size_t totalRowCount_ = 0;
};

} // namespace larkvale
