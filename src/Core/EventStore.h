#pragma once

#include "Core/Event.h"
#include "Core/RewriteOutcome.h"
#include "Platform/DateInterval.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace larkvale {

/// The event log: rows appended in the order events happen.
///
/// One instance is shared by the main thread and background tasks, so a conformer holds its
/// own lock for the whole of each operation. Nothing throws or reports a failure: a write
/// that fails is lost, a read that fails gives what could be read (usually nothing). Rows
/// that cannot be read are skipped by reads and removed by purges and rewrites.
/// Predicates and transforms run on the calling thread, only during the call (a long
/// rewrite need not hold the lock while they run, so appends go on meanwhile and pass
/// through them too); they must not throw nor call back into the store.
class EventStore {
public:
    using Predicate = std::function<bool(const Event&)>;
    using Transform = std::function<std::optional<Event>(const Event&)>;

    EventStore() = default;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;
    virtual ~EventStore() = default;

    /// Adds the event after the last row.
    virtual void append(const Event& event) noexcept = 0;

    /// Up to `limit` rows, newest first, standing before `before` in the log: without
    /// `before`, the last rows; when a row has its id (the last such row), the rows just
    /// before that row, equal dates included; when none has, the last rows dated strictly
    /// earlier than it. Empty for a `limit` of zero or less.
    virtual std::vector<Event> events(const std::optional<Event>& before,
                                      std::int64_t limit) noexcept = 0;

    /// The rows dated in the interval (start included, end excluded), in log order.
    virtual std::vector<Event> events(const DateInterval& interval) noexcept = 0;

    /// Nobody pages for now: whatever a store keeps to make the next page cheap is let go.
    /// Later pages are the same, read again where they were kept.
    virtual void releasePagingCache() noexcept {}

    /// Removes every row the predicate holds for; the rest keep their order. Says what it
    /// did.
    virtual RewriteOutcome purge(const Predicate& matches) noexcept = 0;

    /// Replaces each row by the transform's result, removing it when there is none. A
    /// result equal to the row leaves the row as stored; the order never changes. Says what
    /// it did: a log where nothing changed is left alone.
    virtual RewriteOutcome rewrite(const Transform& transform) noexcept = 0;
};

} // namespace larkvale
