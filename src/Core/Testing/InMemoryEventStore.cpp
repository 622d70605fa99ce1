#include "Core/Testing/InMemoryEventStore.h"

#include <algorithm>
#include <iterator>

namespace larkvale {
namespace {

/// Up to `limit` of the rows in [first, last) that `keep` accepts, taken from the end,
/// newest first.
template <class Iterator, class Keep>
std::vector<Event> newestFirst(Iterator first, Iterator last, std::int64_t limit, Keep keep) {
    std::vector<Event> page;
    for (auto it = std::make_reverse_iterator(last);
         it != std::make_reverse_iterator(first) && std::ssize(page) < limit; ++it) {
        if (keep(*it)) {
            page.push_back(*it);
        }
    }
    return page;
}

} // namespace

InMemoryEventStore::InMemoryEventStore(std::vector<Event> rows)
    : InMemoryLogStore(std::move(rows)) {}

std::vector<Event> InMemoryEventStore::events(const std::optional<Event>& before,
                                              std::int64_t limit) noexcept {
    if (limit <= 0) {
        return {};
    }
    return log_.read([&](const std::vector<Event>& rows) {
        const auto any = [](const Event&) { return true; };
        if (!before) {
            return newestFirst(rows.begin(), rows.end(), limit, any);
        }
        const auto anchor = std::find_if(rows.rbegin(), rows.rend(),
                                         [&](const Event& row) { return row.id == before->id; });
        if (anchor != rows.rend()) {
            return newestFirst(rows.begin(), std::prev(anchor.base()), limit, any);
        }
        return newestFirst(rows.begin(), rows.end(), limit,
                           [&](const Event& event) { return event.date < before->date; });
    });
}

std::vector<Event> InMemoryEventStore::events(const DateInterval& interval) noexcept {
    return log_.rows(interval, &Event::date);
}

} // namespace larkvale
