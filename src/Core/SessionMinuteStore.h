#pragma once

#include "Core/RewriteOutcome.h"
#include "Core/SessionMinute.h"
#include "Platform/DateInterval.h"

#include <functional>
#include <optional>
#include <vector>

namespace larkvale {

/// The session-minute log: one row per finished minute of a focus session, appended as the
/// minutes finish.
///
/// The same contract as `EventStore`: shared across threads, each operation under the
/// conformer's own lock, nothing thrown or reported, unreadable rows skipped by reads and
/// removed by purges and rewrites; predicates and transforms run only during the call (not
/// necessarily under the lock), and must not throw nor call back into the store.
class SessionMinuteStore {
public:
    using Predicate = std::function<bool(const SessionMinute&)>;
    using Transform = std::function<std::optional<SessionMinute>(const SessionMinute&)>;

    SessionMinuteStore() = default;
    SessionMinuteStore(const SessionMinuteStore&) = delete;
    SessionMinuteStore& operator=(const SessionMinuteStore&) = delete;
    virtual ~SessionMinuteStore() = default;

    /// Adds the minute after the last row.
    virtual void append(const SessionMinute& minute) noexcept = 0;

    /// The rows whose `minuteStart` lies in the interval (start included, end excluded), in
    /// log order.
    virtual std::vector<SessionMinute> minutes(const DateInterval& interval) noexcept = 0;

    /// Removes every row the predicate holds for; the rest keep their order. Says what it
    /// did.
    virtual RewriteOutcome purge(const Predicate& matches) noexcept = 0;

    /// Replaces each row by the transform's result, removing it when there is none. A
    /// result equal to the row leaves the row as stored; the order never changes. Says what
    /// it did: a log where nothing changed is left alone.
    virtual RewriteOutcome rewrite(const Transform& transform) noexcept = 0;
};

} // namespace larkvale
