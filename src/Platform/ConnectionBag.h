#pragma once

#include "Platform/Connection.h"

#include <utility>
#include <vector>

namespace larkvale {

/// The connections an observer holds for its whole life (a view's subscriptions to its
/// model); they all disconnect when the bag is cleared or destroyed.
class ConnectionBag {
public:
    void add(Connection connection) { connections_.push_back(std::move(connection)); }
    void clear() { connections_.clear(); }
    bool empty() const { return connections_.empty(); }

private:
    std::vector<Connection> connections_;
};

} // namespace larkvale
