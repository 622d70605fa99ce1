#pragma once

// Days of raw rows built in code for the derivation tests.

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DerivationInput.h"
#include "Core/PurposeEntry.h"
#include "Core/PurposeTable.h"
#include "Platform/Calendar.h"
#include "Support/DateIntervalPrinting.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace larkvale::fixtures {

/// A small table the scenarios can rely on, whatever the shipped one says.
inline PurposeTable testPurposeTable() {
    return PurposeTable(
        {
            {"Code", PurposeEntry::only(Purpose::build, false)},
            {"Pages", PurposeEntry::only(Purpose::write, false)},
            {"Zoom", PurposeEntry::only(Purpose::meet, false)},
            {"Firefox", PurposeEntry::any()},
            {"Music", PurposeEntry::only(Purpose::entertainment, true)},
        },
        {
            {"youtube.com", PurposeEntry::only(Purpose::entertainment, false)},
            {"github.com",
             PurposeEntry({.percentages = {{Purpose::build, 60}, {Purpose::review, 40}}})},
        });
}

/// Identifiers in the order they are made, so a test reads the same every run.
inline Uuid numberedUuid(std::uint32_t number) {
    Uuid::Bytes bytes{};
    bytes[0] = 0x10;
    bytes[12] = static_cast<std::uint8_t>(number >> 24);
    bytes[13] = static_cast<std::uint8_t>(number >> 16);
    bytes[14] = static_cast<std::uint8_t>(number >> 8);
    bytes[15] = static_cast<std::uint8_t>(number);
    return Uuid(bytes);
}

/// A session-minute row with `active` seconds of typing and `keys` key presses.
inline void typing(SessionMinute& row, std::int64_t keys, std::int64_t active) {
    row.interactionSampleCount = 60;
    row.samplesWithInput = active;
    row.samplesWithKeyPresses = active;
    row.keyPresses = keys;
}

/// A row with every input counter 0: the session was open, the user did nothing.
inline void quiet(SessionMinute& row) {
    row.interactionSampleCount = 60;
}

class DayBuilder {
public:
    explicit DayBuilder(DateInterval day, PurposeTable table = testPurposeTable())
        : day_(day), table_(std::move(table)) {}

    const DateInterval& day() const { return day_; }
    /// The instant `hours`:`minutes`:`seconds` after the day's start.
    Date at(int hours, int minutes = 0, double seconds = 0) const {
        return day_.start + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
               std::chrono::duration_cast<Date::duration>(Seconds(seconds));
    }

    Uuid session(const std::optional<std::string>& app, Date start,
                 std::optional<Date> end = std::nullopt,
                 const std::optional<std::string>& host = std::nullopt, bool isBlocked = false) {
        const Uuid id = nextUuid();
        sessions_.push_back(FocusSession{
            id, start, end,
            isBlocked ? FocusFields() : FocusFields(app, std::nullopt, host, std::nullopt),
            isBlocked, SessionStartReason::appSwitch, std::nullopt});
        return id;
    }

    /// One row per minute from `from`, each filled by `fill`.
    void rows(Uuid session, Date from, int count,
              const std::function<void(SessionMinute&)>& fill = quiet) {
        for (int i = 0; i < count; ++i) {
            SessionMinute row(session, from + std::chrono::minutes(i), "UTC", "device");
            fill(row);
            minutes_.push_back(row);
        }
    }

    void event(EventKind kind, Date date) {
        events_.emplace_back(
            Event::Fields{.id = nextUuid(), .date = date, .timezone = "UTC", .kind = kind});
    }

    void media(MediaStream stream, const std::string& app, Date start,
               std::optional<Date> end = std::nullopt) {
        media_.push_back(MediaSession{nextUuid(), stream, app, start, end});
    }

    DerivationInput input(std::int64_t idleMinutes = 3,
                          std::set<ContextMetric> disabledMetrics = {}) const {
        return DerivationInput{day_,    sessions_, minutes_,    media_,
                               events_, table_,    idleMinutes, std::move(disabledMetrics)};
    }

private:
    Uuid nextUuid() { return numberedUuid(++made_); }

    DateInterval day_;
    PurposeTable table_;
    std::vector<FocusSession> sessions_;
    std::vector<SessionMinute> minutes_;
    std::vector<MediaSession> media_;
    std::vector<Event> events_;
    std::uint32_t made_ = 0;
};

/// 3 June 2024 in UTC, a Monday of 1,440 minutes.
inline DateInterval utcDay() {
    return DayBoundaries::day(dateFromUnixSeconds(1717372800), Calendar::utc());
}

} // namespace larkvale::fixtures
