#pragma once

// Rows and days for the derivation coordination tests, in Berlin time.

#include "Algorithm/DayBoundaries.h"
#include "Core/DerivedMinute.h"
#include "Core/Event.h"
#include "Core/PurposeEntry.h"
#include "Core/PurposeTable.h"
#include "Core/RawValue.h"
#include "Core/SessionMinute.h"
#include "Platform/Calendar.h"
#include "Platform/DateInterval.h"
#include "Platform/Uuid.h"
#include "Support/DateIntervalPrinting.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace larkvale {

// Readable failures: seconds since the Unix epoch.
inline void PrintTo(const DerivedMinute& minute, std::ostream* out) {
    *out << unixSeconds(minute.minuteStart) << " " << rawValue(minute.mode) << " "
         << rawValue(minute.purpose);
}

namespace testing_rows {

inline const Calendar& berlin() {
    static const Calendar calendar("Europe/Berlin");
    return calendar;
}

/// Local midnight of the date in Berlin.
inline Date midnight(int year, int month, int day) {
    return *berlin().date({.year = year, .month = month, .day = day});
}

inline DateInterval dayOf(Date date) {
    return DayBoundaries::day(date, berlin());
}

/// Monday 3 June 2024 in Berlin.
inline DateInterval monday() {
    return dayOf(midnight(2024, 6, 3));
}

inline Date plus(Date date, int hours, int minutes = 0, int seconds = 0) {
    return date + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
           std::chrono::seconds(seconds);
}

/// An application the shipped table does not know; the tests' overrides give it a purpose.
inline const std::string editor = "Larkvale Test Editor";

inline PurposeTable editorBuilds() {
    return PurposeTable({{editor, PurposeEntry::only(Purpose::build, false)}}, {});
}

/// Identifiers in the order they are made, so a test reads the same every run.
class Rows {
public:
    Uuid nextId() {
        Uuid::Bytes bytes{};
        bytes[0] = 0x20;
        bytes[14] = static_cast<std::uint8_t>(made_ >> 8);
        bytes[15] = static_cast<std::uint8_t>(made_);
        ++made_;
        return Uuid(bytes);
    }

    Event event(EventKind kind, Date date, const std::optional<std::string>& app = std::nullopt,
                std::optional<Uuid> session = std::nullopt) {
        return Event({.id = nextId(),
                      .date = date,
                      .timezone = "Europe/Berlin",
                      .kind = kind,
                      .app = app,
                      .sessionIdentifier = session});
    }

    /// A "session_start" of `app`; its id is the session's.
    Event sessionStart(Date date, const std::string& app = editor) {
        return Event({.id = nextId(),
                      .date = date,
                      .timezone = "Europe/Berlin",
                      .kind = EventKind::sessionStart,
                      .app = app,
                      .title = "A window",
                      .startReason = SessionStartReason::appSwitch});
    }

    Event sessionEnd(const Event& start, Date date) {
        return Event({.id = nextId(),
                      .date = date,
                      .timezone = "Europe/Berlin",
                      .kind = EventKind::sessionEnd,
                      .sessionIdentifier = start.id,
                      .endReason = SessionEndReason::focusChange});
    }

    /// A minute of steady typing in the session.
    static SessionMinute typing(const Event& session, Date minuteStart, std::int64_t keys = 150) {
        SessionMinute minute(session.id, minuteStart, "Europe/Berlin", "DEVICE");
        minute.interactionSampleCount = 60;
        minute.samplesWithInput = 50;
        minute.samplesWithKeyPresses = 50;
        minute.keyPresses = keys;
        minute.focusSampleCount = 12;
        minute.samplesWithTextFocus = 12;
        minute.charactersAdded = keys / 2;
        return minute;
    }

    /// A minute of the session without any input.
    static SessionMinute quiet(const Event& session, Date minuteStart) {
        SessionMinute minute(session.id, minuteStart, "Europe/Berlin", "DEVICE");
        minute.interactionSampleCount = 60;
        minute.focusSampleCount = 12;
        return minute;
    }

private:
    std::uint16_t made_ = 1;
};

} // namespace testing_rows
} // namespace larkvale
