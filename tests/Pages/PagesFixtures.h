#pragma once

// Records and instants for the page tests, on the clocks of New York (the US change of
// 2025-03-09 skips 02:00-03:00; 2025-11-02 shows 01:00-02:00 twice).

#include "Core/Event.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/PastDayApp.h"
#include "Core/SessionMinute.h"
#include "Pages/Locale.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/Uuid.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace larkvale {

inline void PrintTo(Date date, std::ostream* out) {
    *out << unixSeconds(date);
}

namespace pages_fixtures {

inline const Calendar& newYork() {
    static const Calendar calendar("America/New_York");
    return calendar;
}

/// New York's wall clock; a skipped time moves forward, a repeated one is the first.
inline Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *newYork().date({.year = year,
                            .month = month,
                            .day = day,
                            .hour = hour,
                            .minute = minute,
                            .second = second});
}

/// The locale the expected texts are written in.
inline const Locale english("en_US");

inline Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *Calendar::utc().date({.year = year,
                                  .month = month,
                                  .day = day,
                                  .hour = hour,
                                  .minute = minute,
                                  .second = second});
}

inline Date seconds(Date date, double count) {
    return date + std::chrono::duration_cast<Date::duration>(Seconds(count));
}

inline Uuid uuid(std::uint8_t n) {
    Uuid::Bytes bytes{};
    bytes[0] = 0x51;
    bytes[15] = n;
    return Uuid(bytes);
}

struct SessionSpec {
    std::uint8_t id = 1;
    Date start{};
    std::optional<double> length = 60;
    std::optional<std::string> app = "Editor";
    std::optional<std::string> title{};
    std::optional<std::string> host{};
    std::optional<std::string> path{};
    SessionStartReason reason = SessionStartReason::appSwitch;
    bool blocked = false;
};

inline FocusSession session(const SessionSpec& spec) {
    FocusSession made;
    made.id = uuid(spec.id);
    made.start = spec.start;
    if (spec.length) {
        made.end = seconds(spec.start, *spec.length);
    }
    made.fields = FocusFields(spec.app, spec.title, spec.host, spec.path);
    made.isBlocked = spec.blocked;
    made.startReason = spec.reason;
    return made;
}

inline SessionMinute minute(std::uint8_t sessionId, Date start) {
    return SessionMinute(uuid(sessionId), start, "America/New_York", "device");
}

inline MediaSession media(MediaStream stream, const std::string& app, Date start,
                          std::optional<double> length) {
    MediaSession made{uuid(90), stream, app, start, std::nullopt};
    if (length) {
        made.end = seconds(start, *length);
    }
    return made;
}

inline Event event(EventKind kind, Date date) {
    return Event({.id = uuid(70), .date = date, .kind = kind});
}

/// An app the past-day previews name.
inline const PastDayApp editorApp("org.example.Editor", "Editor");

/// U+00A0, the space the past-day preview keeps between a time and its AM or PM.
inline const std::string nbsp = "\u00A0";

/// Texts with U+202F (narrow no-break space, which newer locale data puts before "AM" and
/// "PM") read as plain spaces.
inline std::string plainSpaces(std::string text) {
    const std::string narrow = "\u202F";
    for (std::size_t at = text.find(narrow); at != std::string::npos; at = text.find(narrow, at)) {
        text.replace(at, narrow.size(), " ");
    }
    return text;
}

} // namespace pages_fixtures

} // namespace larkvale
