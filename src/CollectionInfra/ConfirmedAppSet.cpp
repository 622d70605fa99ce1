#include "CollectionInfra/ConfirmedAppSet.h"

#include <algorithm>
#include <iterator>

namespace larkvale {

ConfirmedAppSet::Changes ConfirmedAppSet::update(const std::set<std::string>& observed) {
    // std::string orders by unsigned bytes, which for UTF-8 is code-point order: "Zoom"
    // before "iTunes".
    std::vector<std::string> differing;
    std::ranges::set_symmetric_difference(observed, apps_, std::back_inserter(differing));

    Changes changes;
    std::set<std::string> pending;
    for (std::string& app : differing) {
        if (!pending_.contains(app)) {
            pending.insert(std::move(app));
        } else if (observed.contains(app)) {
            apps_.insert(app);
            changes.started.push_back(std::move(app));
        } else {
            apps_.erase(app);
            changes.stopped.push_back(std::move(app));
        }
    }
    pending_ = std::move(pending);
    return changes;
}

void ConfirmedAppSet::reset() {
    apps_.clear();
    pending_.clear();
}

} // namespace larkvale
