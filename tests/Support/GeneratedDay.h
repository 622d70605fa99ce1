#pragma once

// A day of rows as collection hands them over, generated from a seed: focus sessions with
// their minute rows, media, absences and rows that arrive late, each with the instant it
// arrives. For tests that check work kept between arrivals against work done afresh.

#include "Core/Event.h"
#include "Core/SessionMinute.h"
#include "Platform/DateInterval.h"
#include "Platform/Uuid.h"
#include "Support/SeededDraws.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace larkvale::testing_support {

/// What a generated day holds besides focus sessions with their rows.
struct DayShape {
    const char* name;
    int longestFocusMinutes; // sessions last 1 to this many minutes
    int mediaShare;       // of 10 sessions, how many play music, a call (the microphone) or a video
    bool absences;        // locks, sleeps, logging stopped, an unlock never locked
    bool blocked;         // some sessions match the blocklist
    int quietShare;       // of 10 minutes, how many have no input (idle runs)
    bool changesSettings; // the idle threshold and the purpose table change midway
    int lateShare;        // of 10 rows, how many arrive up to 20 minutes late
    std::uint64_t seed;
};

inline void PrintTo(const DayShape& shape, std::ostream* out) {
    *out << shape.name;
}

/// A row as the logs hold it, with the instant it reaches the coordinator.
struct Arrival {
    Date at;
    std::optional<Event> event;
    std::optional<SessionMinute> minute;
};

/// Applications the generated sessions use; the first five are told apart by purpose.
inline const std::string generatedApps[] = {"Code", "Pages", "Firefox",
                                            "Zoom", "Music", "Terminal"};

/// Active stretches from the evening before through midnight into the next day, so that a
/// session runs over the day's start and rows arrive after its end. Rows are in zone "UTC".
inline std::vector<Arrival> generatedDay(const DayShape& shape, const DateInterval& day,
                                         std::uint64_t seed) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    SeededDraws draw(seed);
    std::uint32_t ids = 0;
    const auto eventAt = [&](Date date, EventKind kind, Event::Fields fields = {}) {
        Uuid::Bytes bytes{};
        bytes[0] = 0x10;
        ++ids;
        for (int i = 0; i < 4; ++i) {
            bytes[15 - i] = static_cast<std::uint8_t>(ids >> (8 * i));
        }
        fields.id = Uuid(bytes);
        fields.date = date;
        fields.timezone = "UTC";
        fields.kind = kind;
        return Event(fields);
    };
    std::vector<Arrival> arrivals;
    const auto add = [&](Event event) { arrivals.push_back({event.date, event, std::nullopt}); };
    const std::string hosts[] = {"github.com", "youtube.com", "example.org"};
    const std::pair<Date, Date> stretches[] = {
        {day.start - minutes(50), day.start + minutes(35)},
        {day.start + hours(11), day.start + hours(12)},
        {day.end - minutes(45), day.end + minutes(10)},
    };
    for (const auto& [from, to] : stretches) {
        Date start = from + seconds(draw.below(60));
        while (start < to) {
            const Date end =
                std::min(to, start + seconds(20 + draw.below(60 * shape.longestFocusMinutes)));
            const auto& app = generatedApps[draw.below(std::size(generatedApps))];
            const bool isBlocked = shape.blocked && draw.below(6) == 0;
            Event::Fields opened{.app = isBlocked ? std::nullopt : std::optional(app),
                                 .title = "A window",
                                 .startReason = SessionStartReason::appSwitch,
                                 .isBlocked = isBlocked};
            if (app == "Firefox" && !isBlocked) {
                opened.urlHost = hosts[draw.below(std::size(hosts))];
            }
            const Event started = eventAt(start, EventKind::sessionStart, opened);
            add(started);
            for (Date minute = day.start + std::chrono::floor<minutes>(start - day.start);
                 minute < end; minute += minutes(1)) {
                SessionMinute row(started.id, minute, "UTC", "device");
                row.interactionSampleCount = 60;
                if (draw.below(10) >= shape.quietShare) {
                    row.keyPresses = 1 + draw.below(200);
                    row.samplesWithInput = 1 + draw.below(59);
                    row.samplesWithKeyPresses = row.samplesWithInput;
                    row.charactersAdded = draw.below(300);
                }
                if (shape.mediaShare > 0) {
                    row.mediaSampleCount = 4;
                    row.samplesWithForegroundVideo = draw.below(5);
                    row.samplesWithForegroundAudio = draw.below(5);
                }
                // A minute's row arrives when the minute or the session ends.
                arrivals.push_back(
                    {std::min(minute + minutes(1), end) + seconds(1), std::nullopt, row});
            }
            add(eventAt(
                end, EventKind::sessionEnd,
                {.sessionIdentifier = started.id, .endReason = SessionEndReason::focusChange}));
            if (draw.below(10) < shape.mediaShare) {
                const EventKind kinds[][2] = {
                    {EventKind::audioOutputStart, EventKind::audioOutputStop},
                    {EventKind::audioInputStart, EventKind::audioInputStop},
                    {EventKind::videoStart, EventKind::videoStop}};
                const auto& kind = kinds[draw.below(3)];
                const Event media = eventAt(start, kind[0], {.app = app});
                add(media);
                // Some play on past the end of the stretch: open at every "now".
                if (draw.below(3) != 0) {
                    add(eventAt(end + minutes(draw.below(20)), kind[1],
                                {.app = app, .sessionIdentifier = media.id}));
                }
            }
            if (shape.absences && draw.below(6) == 0) {
                const EventKind pairs[][2] = {{EventKind::screenLocked, EventKind::screenUnlocked},
                                              {EventKind::slept, EventKind::woke},
                                              {EventKind::stopped, EventKind::started},
                                              {EventKind::displaySlept, EventKind::displayWoke}};
                const auto& pair = pairs[draw.below(4)];
                const Date at = end + seconds(draw.below(30));
                add(eventAt(at, pair[0]));
                if (draw.below(4) != 0) {
                    add(eventAt(at + seconds(30 + draw.below(400)), pair[1]));
                }
                if (draw.below(5) == 0) {
                    add(eventAt(at + seconds(draw.below(100)), EventKind::screenUnlocked));
                }
                start = at + seconds(60 + draw.below(300));
                continue;
            }
            start = end;
        }
    }
    // Rows that come late (a load's rows, a slow writer) reach minutes derived before, and a
    // few rows name a session that starts later.
    std::vector<const Event*> starts;
    for (const auto& arrival : arrivals) {
        if (arrival.event && arrival.event->kind == EventKind::sessionStart) {
            starts.push_back(&*arrival.event);
        }
    }
    for (auto& arrival : arrivals) {
        if (shape.lateShare > 0 && arrival.minute && draw.below(30) == 0) {
            const auto later = std::ranges::find_if(starts, [&](const Event* start) {
                return start->date > arrival.minute->minuteStart + minutes(5);
            });
            if (later != starts.end()) {
                arrival.minute->sessionIdentifier = (*later)->id;
            }
        }
    }
    for (auto& arrival : arrivals) {
        if (draw.below(10) < shape.lateShare) {
            arrival.at += seconds(draw.below(20 * 60));
        }
    }
    std::ranges::stable_sort(arrivals, {}, &Arrival::at);
    return arrivals;
}

} // namespace larkvale::testing_support
