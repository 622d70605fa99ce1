#pragma once

// One heavy day of rows, as the coordinator derives it on the main thread after every
// finished minute: 1,440 minutes at the computer, about 3,000 session-minute rows from
// 1,500 focus sessions, 2,000 events and 300 media sessions, looked up in the shipped
// purpose table.

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DerivationInput.h"
#include "Algorithm/ShippedPurposeTable.h"
#include "Pages/Support/DayRows.h"
#include "Platform/Calendar.h"
#include "Sequence.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace larkvale::bench {

namespace detail {

using std::chrono::minutes;
using std::chrono::seconds;

// Draws below `bound` as the signed counts the rows hold.
class Counts {
public:
    std::int64_t next(std::int64_t bound) {
        return static_cast<std::int64_t>(sequence_.next(static_cast<std::uint64_t>(bound)));
    }

private:
    bench::Sequence sequence_{0x9E3779B97F4A7C15ULL};
};

struct Focus {
    std::string app;
    std::optional<std::string> host;
};

inline const std::array<Focus, 14> focuses = {{
    {"Xcode", std::nullopt},
    {"Terminal", std::nullopt},
    {"Safari", "github.com"},
    {"Safari", "www.youtube.com"},
    {"Safari", "docs.google.com"},
    {"Safari", "stackoverflow.com"},
    {"Google Chrome", "mail.google.com"},
    {"Slack", std::nullopt},
    {"Mail", std::nullopt},
    {"Figma", std::nullopt},
    {"zoom.us", std::nullopt},
    {"Music", std::nullopt},
    {"Notes", std::nullopt},
    {"Finder", std::nullopt},
}};

inline Uuid numbered(std::uint32_t number, int dayIndex) {
    Uuid::Bytes bytes{};
    bytes[1] = static_cast<std::uint8_t>(dayIndex);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>(number >> (24 - 8 * i));
    }
    bytes[0] = 0x42;
    return Uuid(bytes);
}

inline Event event(std::uint32_t id, int dayIndex, Date date, EventKind kind) {
    return Event(
        {.id = numbered(id, dayIndex), .date = date, .timezone = "Europe/Berlin", .kind = kind});
}

} // namespace detail

/// The heavy day `dayIndex` days after Tuesday 4 June 2024 in Berlin (identifiers differ
/// from day to day, the rest is the same).
inline DerivationInput heavyDay(int dayIndex = 0) {
    using namespace detail;
    const Calendar berlin("Europe/Berlin", 2, 4);
    const DateInterval day = DayBoundaries::day(
        *berlin.date({.year = 2024, .month = 6, .day = 4 + dayIndex, .hour = 12}), berlin);
    Counts random;
    std::uint32_t ids = 0;
    DerivationInput input{day, {}, {}, {}, {}, shippedPurposeTable(), 3};
    std::vector<FocusSession> sessions;
    std::vector<MediaSession> mediaSessions;
    std::vector<Event> eventRows;
    std::vector<SessionMinute> minuteRows;

    // Focus sessions back to back all day, each a few seconds to a few minutes long.
    Date start = day.start;
    while (start < day.end) {
        const Date end = start + seconds(5 + random.next(110));
        const auto& focus = focuses[static_cast<std::size_t>(random.next(focuses.size()))];
        const Uuid id = numbered(++ids, dayIndex);
        sessions.push_back(FocusSession{
            id, start, end, FocusFields(focus.app, "A window", focus.host, std::nullopt),
            random.next(50) == 0, SessionStartReason::appSwitch, std::nullopt});
        eventRows.push_back(event(++ids, dayIndex, start, EventKind::sessionStart));
        for (Date minute = day.start + std::chrono::floor<minutes>(start - day.start); minute < end;
             minute += minutes(1)) {
            SessionMinute row(id, minute, "Europe/Berlin", "DEVICE-0001");
            row.interactionSampleCount = 1 + random.next(60);
            row.samplesWithInput = random.next(row.interactionSampleCount + 1);
            row.samplesWithKeyPresses = random.next(row.samplesWithInput + 1);
            row.samplesWithPointerActions = random.next(row.samplesWithInput + 1);
            row.samplesWithScrollTicks = random.next(row.samplesWithInput + 1);
            row.keyPresses = random.next(250);
            row.modifierPresses = random.next(40);
            row.clicks = random.next(30);
            row.drags = random.next(4);
            row.scrollTicks = random.next(500);
            row.mouseDistance = static_cast<double>(random.next(9000));
            row.pasteboardChanges = random.next(3);
            row.focusSampleCount = random.next(13);
            row.samplesWithTextFocus = random.next(row.focusSampleCount + 1);
            row.charactersAdded = random.next(300);
            row.mediaSampleCount = random.next(5);
            row.samplesWithForegroundAudio = random.next(row.mediaSampleCount + 1);
            row.samplesWithForegroundVideo = random.next(row.mediaSampleCount + 1);
            minuteRows.push_back(row);
        }
        start = end;
    }

    // Media sessions of every stream, a few minutes each, with their start and stop events.
    const MediaStream streams[] = {MediaStream::audioOutput, MediaStream::audioInput,
                                   MediaStream::video};
    for (int i = 0; i < 300; ++i) {
        const Date from = day.start + seconds(random.next(86'000));
        const Date to = from + seconds(30 + random.next(900));
        const auto stream = streams[i % 3];
        mediaSessions.push_back(
            MediaSession{numbered(++ids, dayIndex), stream, "zoom.us", from, to});
        if (eventRows.size() < 1'950) {
            eventRows.push_back(event(++ids, dayIndex, from, EventKind::audioOutputStart));
        }
    }
    // Locks, display sleeps and a restart, up to 2,000 events in all.
    const EventKind opening[] = {EventKind::screenLocked, EventKind::displaySlept,
                                 EventKind::stopped};
    const EventKind closing[] = {EventKind::screenUnlocked, EventKind::displayWoke,
                                 EventKind::started};
    while (eventRows.size() < 2'000) {
        const auto pair = static_cast<std::size_t>(random.next(3));
        const Date from = day.start + seconds(random.next(86'000));
        eventRows.push_back(event(++ids, dayIndex, from, opening[pair]));
        eventRows.push_back(
            event(++ids, dayIndex, from + seconds(random.next(300)), closing[pair]));
    }
    input.sessions = std::move(sessions);
    input.mediaSessions = std::move(mediaSessions);
    input.events = std::move(eventRows);
    input.minutes = std::move(minuteRows);
    return input;
}

namespace detail {

// The kinds a media session starts and stops with.
struct MediaKinds {
    EventKind start;
    EventKind stop;
};

inline MediaKinds mediaKinds(MediaStream stream) {
    switch (stream) {
    case MediaStream::audioOutput:
        return {EventKind::audioOutputStart, EventKind::audioOutputStop};
    case MediaStream::audioInput:
        return {EventKind::audioInputStart, EventKind::audioInputStop};
    case MediaStream::video:
        return {EventKind::videoStart, EventKind::videoStop};
    }
    return {EventKind::audioOutputStart, EventKind::audioOutputStop};
}

inline Event eventOf(const Uuid& id, Date date, EventKind kind, const FocusFields& fields = {},
                     std::optional<Uuid> session = std::nullopt,
                     std::optional<SessionStartReason> startReason = std::nullopt,
                     std::optional<SessionEndReason> endReason = std::nullopt,
                     bool isBlocked = false) {
    return Event({.id = id,
                  .date = date,
                  .timezone = "Europe/Berlin",
                  .kind = kind,
                  .app = fields.app,
                  .title = fields.title,
                  .urlHost = fields.urlHost,
                  .documentPath = fields.documentPath,
                  .sessionIdentifier = session,
                  .startReason = startReason,
                  .endReason = endReason,
                  .isBlocked = isBlocked});
}

} // namespace detail

// The rows the logs hold for a heavy day: each focus session's start (carrying its focus)
// and end, each media session's start and stop, the day's absences; in date order.
inline DayRows heavyDayLogRows(const DerivationInput& day) {
    DayRows rows{{}, day.minutes.rows()};
    for (const auto& session : day.sessions) {
        rows.events.push_back(detail::eventOf(session.id, session.start, EventKind::sessionStart,
                                              session.fields, std::nullopt, session.startReason,
                                              std::nullopt, session.isBlocked));
        if (session.end) {
            rows.events.push_back(detail::eventOf(Uuid::random(), *session.end,
                                                  EventKind::sessionEnd, {}, session.id,
                                                  std::nullopt, SessionEndReason::focusChange));
        }
    }
    for (const auto& media : day.mediaSessions) {
        const auto kinds = detail::mediaKinds(media.stream);
        const FocusFields app(media.app, std::nullopt, std::nullopt, std::nullopt);
        rows.events.push_back(detail::eventOf(media.id, media.start, kinds.start, app));
        if (media.end) {
            rows.events.push_back(detail::eventOf(Uuid::random(), *media.end, kinds.stop, app));
        }
    }
    for (const auto& event : day.events) {
        if (event.kind != EventKind::sessionStart && event.kind != EventKind::audioOutputStart) {
            rows.events.push_back(event);
        }
    }
    std::ranges::stable_sort(rows.events, {}, &Event::date);
    std::ranges::stable_sort(rows.minutes, {}, &SessionMinute::minuteStart);
    return rows;
}

} // namespace larkvale::bench
