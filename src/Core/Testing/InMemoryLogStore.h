#pragma once

#include "Core/Testing/InMemoryLog.h"

#include <vector>

namespace larkvale {

/// The writes both in-memory logs share; each adds its own reads over `log_`.
template <class Store, class Row> class InMemoryLogStore : public Store {
public:
    using typename Store::Predicate;
    using typename Store::Transform;

    explicit InMemoryLogStore(std::vector<Row> rows) : log_(std::move(rows)) {}

    void append(const Row& row) noexcept final { log_.append(row); }
    RewriteOutcome purge(const Predicate& matches) noexcept final { return log_.purge(matches); }
    RewriteOutcome rewrite(const Transform& transform) noexcept final {
        return log_.rewrite(transform);
    }

    /// Every stored row, in log order.
    std::vector<Row> rows() const { return log_.rows(); }

protected:
    InMemoryLog<Row> log_;
};

} // namespace larkvale
