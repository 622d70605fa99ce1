#pragma once

#include "Core/DerivedMinute.h"
#include "Platform/Date.h"

#include <vector>

namespace larkvale {

/// The derived minutes of each calendar day, a day at a time. The conformer's calendar
/// decides which day a date belongs to; any instant of the day names it.
///
/// Shared across threads: each operation runs under the conformer's own lock. Nothing is
/// thrown or reported; a day that cannot be read reads as empty, a failed save is lost.
class DerivedMinuteStore {
public:
    DerivedMinuteStore() = default;
    DerivedMinuteStore(const DerivedMinuteStore&) = delete;
    DerivedMinuteStore& operator=(const DerivedMinuteStore&) = delete;
    virtual ~DerivedMinuteStore() = default;

    /// The minutes stored for the day containing `day`, in the order they were saved.
    virtual std::vector<DerivedMinute> minutes(Date day) noexcept = 0;
    /// The same minutes in `into`, in the memory it already holds where they fit: a reader
    /// of many days reuses one list instead of touching fresh memory for each.
    virtual void readMinutes(Date day, std::vector<DerivedMinute>& into) noexcept {
        into = minutes(day);
    }

    /// Replaces what is stored for the day containing `day`.
    virtual void save(const std::vector<DerivedMinute>& minutes, Date day) noexcept = 0;
};

} // namespace larkvale
