#include "Platform/Linux/Toplevels.h"

namespace larkvale {

std::optional<Toplevel> Toplevels::active() const {
    return active_ ? find(*active_) : std::nullopt;
}

std::optional<Toplevel> Toplevels::find(std::uint64_t id) const {
    const auto found = toplevels_.find(id);
    return found != toplevels_.end() ? std::make_optional(found->second) : std::nullopt;
}

std::vector<Toplevel> Toplevels::all() const {
    std::vector<Toplevel> list;
    list.reserve(toplevels_.size());
    for (const auto& [id, toplevel] : toplevels_) {
        list.push_back(toplevel);
    }
    return list;
}

void Toplevels::update(const Toplevel& toplevel) {
    const auto [place, added] = toplevels_.try_emplace(toplevel.id, toplevel);
    if (added) {
        return;
    }
    const bool retitled = place->second.title != toplevel.title;
    place->second = toplevel;
    if (retitled) {
        titleChanged_.emit(toplevel.id);
    }
}

void Toplevels::remove(std::uint64_t id) {
    if (toplevels_.erase(id) == 0) {
        return;
    }
    if (active_ == id) {
        active_.reset();
        activeChanged_.emit();
    }
    removed_.emit(id);
}

void Toplevels::activate(std::optional<std::uint64_t> id) {
    if (id && !toplevels_.contains(*id)) {
        return;
    }
    if (id == active_) {
        return;
    }
    active_ = id;
    activeChanged_.emit();
}

void Toplevels::clear() {
    activate(std::nullopt);
    while (!toplevels_.empty()) {
        remove(toplevels_.begin()->first);
    }
}

} // namespace larkvale
