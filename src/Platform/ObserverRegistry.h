#pragma once

#include "Platform/ObserverToken.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace larkvale {

/// The registrations of a notification center: blocks by name, in registration order. Not
/// thread-safe: used on the thread that posts.
template <class Name, class Note> class ObserverRegistry {
public:
    using Block = std::function<void(const Note&)>;

    ObserverToken add(Name name, Block block) {
        const ObserverToken token{++lastToken_};
        observers_.emplace(token, Registration{std::move(name), std::move(block)});
        return token;
    }

    /// False when the token was unknown or already removed.
    bool remove(ObserverToken token) { return observers_.erase(token) > 0; }

    /// Calls every block registered for `name` when the post began and still registered when
    /// its turn comes (a block may remove others, or itself).
    void post(const Name& name, const Note& note) {
        std::vector<ObserverToken> due;
        for (const auto& [token, registration] : observers_) {
            if (registration.name == name) {
                due.push_back(token);
            }
        }
        for (const ObserverToken token : due) {
            if (const auto found = observers_.find(token); found != observers_.end()) {
                const Block block = found->second.block;
                block(note);
            }
        }
    }

    std::size_t count() const { return observers_.size(); }
    std::size_t count(const Name& name) const {
        std::size_t found = 0;
        for (const auto& entry : observers_) {
            found += entry.second.name == name ? 1 : 0;
        }
        return found;
    }

private:
    struct Registration {
        Name name;
        Block block;
    };

    std::map<ObserverToken, Registration> observers_;
    std::uint64_t lastToken_ = 0;
};

} // namespace larkvale
