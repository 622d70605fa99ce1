#include "Algorithm/ShippedPurposeTable.h"

#include "Algorithm/ShippedPurposeGroups.h"

namespace larkvale {

namespace {

// Group order, then name order; a name listed twice would keep its later row.
std::vector<PurposeTable::Row> flattened(const std::vector<ShippedPurposeGroups::Group>& groups) {
    std::vector<PurposeTable::Row> rows;
    for (const auto& group : groups) {
        for (const auto& name : group.names) {
            rows.emplace_back(name, group.entry);
        }
    }
    return rows;
}

} // namespace

const PurposeTable& shippedPurposeTable() {
    static const PurposeTable table(flattened(ShippedPurposeGroups::apps()),
                                    flattened(ShippedPurposeGroups::hosts()));
    return table;
}

} // namespace larkvale
