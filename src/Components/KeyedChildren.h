#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace larkvale {

/// What one reconciliation did, for views that react (and for tests).
struct Reconciliation {
    std::size_t created = 0;
    std::size_t reused = 0;
    std::size_t removed = 0;

    friend bool operator==(const Reconciliation&, const Reconciliation&) = default;
};

/// The children of a list view, keyed by the id of the value each shows.
///
/// reconcile() makes the children follow a new list of values: the child whose id is still
/// listed is kept and updated in place (so its dial, counter, reveal, expansion or draft
/// carries on), a new id gets a new child, a vanished id's child is removed. The children
/// then stand in the order of the values. When an id is listed twice, the first takes the
/// existing child and the later ones get children of their own.
template <class Id, class Child, class Hash = std::hash<Id>> class KeyedChildren {
public:
    struct Entry {
        Id id;
        Child child;
    };

    /// `idOf(value)` gives a value's id, `create(value)` a new child, `update(child, value)`
    /// refreshes a kept child, `remove(child)` disposes of a dropped one (before new ones
    /// are created, so a widget never briefly sits beside its replacement).
    template <class Values, class IdOf, class Create, class Update, class Remove>
    Reconciliation reconcile(const Values& values, IdOf&& idOf, Create&& create, Update&& update,
                             Remove&& remove) {
        Reconciliation result;
        std::unordered_multimap<Id, std::size_t, Hash> listed;
        std::size_t count = 0;
        for (const auto& value : values) {
            listed.emplace(idOf(value), count++);
        }

        // Old children by id; each can be taken once.
        std::unordered_map<Id, std::size_t, Hash> oldIndex;
        std::vector<bool> kept(entries_.size(), false);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (listed.count(entries_[i].id) > 0 && oldIndex.emplace(entries_[i].id, i).second) {
                kept[i] = true;
            }
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!kept[i]) {
                remove(entries_[i].child);
                ++result.removed;
            }
        }

        std::vector<Entry> next;
        next.reserve(count);
        for (const auto& value : values) {
            auto id = idOf(value);
            const auto found = oldIndex.find(id);
            if (found != oldIndex.end()) {
                const std::size_t index = found->second;
                oldIndex.erase(found);
                update(entries_[index].child, value);
                next.push_back(std::move(entries_[index]));
                ++result.reused;
            } else {
                next.push_back(Entry{std::move(id), create(value)});
                ++result.created;
            }
        }
        entries_ = std::move(next);
        return result;
    }

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    /// The child showing `id`, or null.
    Child* find(const Id& id) {
        for (auto& entry : entries_) {
            if (entry.id == id) {
                return &entry.child;
            }
        }
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

} // namespace larkvale
