#pragma once

#include "Core/DerivedMinuteStore.h"
#include "Platform/Calendar.h"

#include <map>
#include <mutex>
#include <vector>

namespace larkvale {

/// Derived days in memory, keyed by the start of the day in the given calendar; safe to
/// share between threads.
class InMemoryDerivedMinuteStore final : public DerivedMinuteStore {
public:
    explicit InMemoryDerivedMinuteStore(Calendar calendar);

    std::vector<DerivedMinute> minutes(Date day) noexcept override;
    void save(const std::vector<DerivedMinute>& minutes, Date day) noexcept override;

    /// The starts of the days saved so far, earliest first.
    std::vector<Date> days() const;

private:
    const Calendar calendar_;
    mutable std::mutex mutex_;
    std::map<Date, std::vector<DerivedMinute>> days_;
};

} // namespace larkvale
