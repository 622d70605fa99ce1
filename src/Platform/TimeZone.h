#pragma once

#include "Platform/PosixZoneRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace larkvale {

/// One time zone as the system's zone files describe it: the changes listed in the file, then,
/// after the last of them (the files list changes only up to 2037), the rule of the file's
/// footer. A zone's offsets before and after 2037 therefore come from the same file.
///
/// Instants are whole seconds since the Unix epoch, offsets seconds east of UTC. Instants
/// beyond the years -9999 to 9999 are answered as at those ends.
class TimeZone {
public:
    /// The zone of an identifier ("Europe/Berlin"); null when the system knows none. Zones are
    /// made once and kept for the life of the process; concurrent use is safe.
    static const TimeZone* find(std::string_view identifier);

    /// The offset in force at an instant, in force from `begin` until `end` (the changes
    /// around it; the lowest and highest int64 when there are none).
    using Period = PosixZoneRule::Period;
    Period period(std::int64_t utcSeconds) const;

    /// A wall time: `offset` is the offset in force just before any change at it, so a
    /// wall time a change repeats takes its first instant, and `skipped` tells when a change
    /// jumps over it; `changeAt` is then the instant of that change.
    using WallTime = PosixZoneRule::WallTime;
    WallTime wallTime(std::int64_t localSeconds) const;

    /// The rule after the listed changes, if the file states one.
    const std::optional<PosixZoneRule>& footer() const { return footer_; }

    TimeZone(const date::time_zone* listed, std::optional<PosixZoneRule> footer);

private:
    const date::time_zone* listed_;
    std::optional<PosixZoneRule> footer_;
    // The last listed change; the footer rules from here on.
    std::int64_t footerStart_;
};

} // namespace larkvale
