#pragma once

#include "CollectionInfra/SettingsProvider.h"
#include "Core/AppSettings.h"
#include "Core/Event.h"
#include "Core/EventSink.h"
#include "Core/RawValue.h"
#include "Core/SessionMinute.h"
#include "Core/SessionMinuteSink.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Support/ScopedEnvironment.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// What the tests of live collection share: virtual time, settings the test changes, the zone
// pinned through TZ, and one journal of the events and minute rows collection hands over.
namespace larkvale::Support {

/// "10:00:59.9" on 2024-03-01, UTC.
inline Date at(const std::string& time) {
    int hour = 0, minute = 0;
    double second = 0;
    if (std::sscanf(time.c_str(), "%d:%d:%lf", &hour, &minute, &second) != 3) {
        throw std::invalid_argument("bad test time: " + time);
    }
    return dateFromUnixSeconds(1'709'251'200.0 + hour * 3600 + minute * 60 + second);
}

/// "HH:MM:SS" of a date on that day, in UTC.
inline std::string clockTime(Date date) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count();
    const auto ofDay = seconds % 86'400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
    return text;
}

/// The events and minute rows handed over, in the order they arrived.
class Journal final : public EventSink, public SessionMinuteSink {
public:
    using Entry = std::variant<Event, SessionMinute>;

    void record(const Event& event) noexcept override { entries.emplace_back(event); }
    void record(const SessionMinute& minute) noexcept override { entries.emplace_back(minute); }

    std::vector<Event> events() const { return only<Event>(); }
    std::vector<SessionMinute> minutes() const { return only<SessionMinute>(); }

    /// One short line per entry: "row 10:00:00", "session_end focus_change",
    /// "session_start app_switch Safari", "audio_output_stop Music".
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        for (const Entry& entry : entries) {
            if (const auto* minute = std::get_if<SessionMinute>(&entry)) {
                lines.push_back("row " + clockTime(minute->minuteStart));
                continue;
            }
            const Event& event = std::get<Event>(entry);
            std::string line(rawValue(event.kind));
            if (event.startReason) {
                line += " " + std::string(rawValue(*event.startReason));
            }
            if (event.endReason) {
                line += " " + std::string(rawValue(*event.endReason));
            }
            if (event.app) {
                line += " " + *event.app;
            }
            if (event.isBlocked) {
                line += " blocked";
            }
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<Entry> entries;

private:
    template <class T> std::vector<T> only() const {
        std::vector<T> found;
        for (const Entry& entry : entries) {
            if (const auto* item = std::get_if<T>(&entry)) {
                found.push_back(*item);
            }
        }
        return found;
    }
};

struct CollectionRig {
    SettingsProvider settingsProvider() {
        return [this] { return settings; };
    }

    ScopedEnvironment tz{"TZ", "UTC"};
    ManualClock clock{at("09:59:00")};
    ManualMainQueue queue{clock};
    AppSettings settings;
    LocalTimeZone zone{queue};
    Journal journal;
};

} // namespace larkvale::Support
