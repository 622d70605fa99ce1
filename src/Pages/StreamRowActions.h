#pragma once

#include "Core/ContextMetric.h"
#include "Core/EventType.h"
#include "Pages/StreamRow.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace larkvale {

/// One action a stream row offers to stop recording what it shows, with the menu entry's
/// title and the toast shown once it is carried out.
struct RowActionPlan {
    /// Switch an event type off in the settings.
    struct DisableEventType {
        EventType type;
        std::string title;
        std::string toast;
        bool operator==(const DisableEventType&) const = default;
    };
    /// Add the term to the blocklist and purge what is stored under it. The term is always
    /// whole, even where the title and toast shorten it.
    struct BlockTerm {
        std::string term;
        std::string title;
        std::string toast;
        bool operator==(const BlockTerm&) const = default;
    };
    /// Switch a per-minute metric off in the settings.
    struct DisableMetric {
        ContextMetric metric;
        std::string title;
        std::string toast;
        bool operator==(const DisableMetric&) const = default;
    };

    std::variant<DisableEventType, BlockTerm, DisableMetric> action;

    const std::string& title() const;
    const std::string& toast() const;

    bool operator==(const RowActionPlan&) const = default;
};

/// Which actions a stream row offers, in menu order.
namespace StreamRowActions {

std::vector<RowActionPlan> plan(const StreamRow& row);

/// The identity of a row's action menu entry: "action-" and its position from 0.
std::string actionIdentifier(std::size_t position);

} // namespace StreamRowActions

} // namespace larkvale
