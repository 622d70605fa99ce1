#include "Core/Testing/InMemoryDerivedMinuteStore.h"

#include <utility>

namespace larkvale {

InMemoryDerivedMinuteStore::InMemoryDerivedMinuteStore(Calendar calendar)
    : calendar_(std::move(calendar)) {}

std::vector<DerivedMinute> InMemoryDerivedMinuteStore::minutes(Date day) noexcept {
    const std::scoped_lock lock(mutex_);
    const auto stored = days_.find(calendar_.startOfDay(day));
    return stored == days_.end() ? std::vector<DerivedMinute>() : stored->second;
}

void InMemoryDerivedMinuteStore::save(const std::vector<DerivedMinute>& minutes,
                                      Date day) noexcept {
    const std::scoped_lock lock(mutex_);
    days_.insert_or_assign(calendar_.startOfDay(day), minutes);
}

std::vector<Date> InMemoryDerivedMinuteStore::days() const {
    const std::scoped_lock lock(mutex_);
    std::vector<Date> starts;
    for (const auto& entry : days_) {
        starts.push_back(entry.first);
    }
    return starts;
}

} // namespace larkvale
