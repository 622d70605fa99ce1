#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace larkvale {

/// One entry of a ranked list: a key and its number of minutes.
template <class Key> struct RankedMinutes {
    Key key;
    std::int64_t minutes = 0;

    bool operator==(const RankedMinutes&) const = default;
};

/// Sorts entries by minutes, most first; equal counts in the order `isBefore` gives, so the
/// ranking never depends on the order in which keys were counted.
template <class Key, class TieBreak>
void sortRanked(std::vector<RankedMinutes<Key>>& entries, TieBreak isBefore) {
    std::ranges::sort(entries, [&](const RankedMinutes<Key>& a, const RankedMinutes<Key>& b) {
        if (a.minutes != b.minutes) {
            return a.minutes > b.minutes;
        }
        return isBefore(a.key, b.key);
    });
}

} // namespace larkvale
