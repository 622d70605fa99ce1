#pragma once

#include "Core/RewriteOutcome.h"
#include "Platform/DateInterval.h"

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace larkvale {

/// Rows in append order behind one lock, held for the whole of each operation: the shared
/// body of the in-memory logs and recording sinks.
template <class Row> class InMemoryLog {
public:
    explicit InMemoryLog(std::vector<Row> rows = {}) : rows_(std::move(rows)) {}

    void append(const Row& row) {
        const std::scoped_lock lock(mutex_);
        rows_.push_back(row);
    }

    std::vector<Row> rows() const {
        const std::scoped_lock lock(mutex_);
        return rows_;
    }

    /// `read` sees every row, in log order, under the lock.
    template <class Read> auto read(Read&& read) const {
        const std::scoped_lock lock(mutex_);
        return std::forward<Read>(read)(std::as_const(rows_));
    }

    /// The rows `dateOf` places in the interval, in log order.
    template <class DateOf>
    std::vector<Row> rows(const DateInterval& interval, DateOf dateOf) const {
        const std::scoped_lock lock(mutex_);
        std::vector<Row> inside;
        for (const Row& row : rows_) {
            if (interval.contains(std::invoke(dateOf, row))) {
                inside.push_back(row);
            }
        }
        return inside;
    }

    RewriteOutcome rewrite(const std::function<std::optional<Row>(const Row&)>& transform) {
        const std::scoped_lock lock(mutex_);
        std::vector<Row> kept;
        kept.reserve(rows_.size());
        for (const Row& row : rows_) {
            if (auto result = transform(row)) {
                kept.push_back(std::move(*result));
            }
        }
        if (kept == rows_) {
            return RewriteOutcome::unchanged;
        }
        rows_ = std::move(kept);
        return RewriteOutcome::rewritten;
    }

    RewriteOutcome purge(const std::function<bool(const Row&)>& matches) {
        return rewrite([&](const Row& row) -> std::optional<Row> {
            return matches(row) ? std::nullopt : std::optional<Row>(row);
        });
    }

private:
    mutable std::mutex mutex_;
    std::vector<Row> rows_;
};

} // namespace larkvale
