#include "Platform/Linux/MergedToplevels.h"

namespace larkvale {

MergedToplevels::MergedToplevels(const Toplevels& first, const Toplevels& second, Owns secondOwns)
    : secondOwns_(std::move(secondOwns)) {
    sources_[0].toplevels = &first;
    sources_[1].toplevels = &second;
    for (std::size_t source = 0; source < sources_.size(); ++source) {
        Source& each = sources_[source];
        for (const Toplevel& toplevel : each.toplevels->all()) {
            copy(source, toplevel);
        }
        each.activeChanged =
            each.toplevels->activeChanged().connect([this, source] { activeChanged(source); });
        each.titleChanged =
            each.toplevels->titleChanged().connect([this, source](std::uint64_t id) {
                if (const auto toplevel = sources_[source].toplevels->find(id)) {
                    copy(source, *toplevel);
                }
            });
        each.removed = each.toplevels->removed().connect(
            [this, source](std::uint64_t id) { toplevels_.remove(merged(source, id)); });
        if (each.toplevels->active()) {
            activeChanged(source);
        }
    }
}

void MergedToplevels::copy(std::size_t source, const Toplevel& toplevel) {
    Toplevel mine = toplevel;
    mine.id = merged(source, toplevel.id);
    toplevels_.update(mine);
}

void MergedToplevels::activeChanged(std::size_t source) {
    auto active = sources_[source].toplevels->active();
    if (active && source == 0 && secondOwns_ && active->processIdentifier &&
        secondOwns_(*active->processIdentifier)) {
        // The X11 source, read in batches, may still name the window it had before a native
        // one took the focus: then the application's word is all that says it came back.
        const auto second = sources_[1].toplevels->active();
        if (second && second->processIdentifier == active->processIdentifier) {
            source = 1;
            active = second;
        } else {
            active.reset();
        }
    }
    const auto current = toplevels_.active();
    if (!active) {
        // Only the source that holds the active toplevel can take it away.
        if (current && (current->id & 1U) == source) {
            toplevels_.activate(std::nullopt);
        }
        return;
    }
    copy(source, *active);
    toplevels_.activate(merged(source, active->id));
}

} // namespace larkvale
