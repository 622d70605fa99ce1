#include "Fuzz/Targets/FuzzTargets.h"

#include "AppUpdateControl/UpdateControl.h"
#include "Collection/PastDay/FrontmostLogParser.h"
#include "Collection/PastDay/Linux/RecentlyUsedFile.h"
#include "Collection/PastDay/Linux/SystemJournal.h"
#include "Collection/PastDay/PowerLogParser.h"
#include "Core/APIClientError.h"
#include "Core/AppSettings.h"
#include "Core/Event.h"
#include "Core/PurposeTable.h"
#include "Core/SessionLedger.h"
#include "Core/SessionMinute.h"
#include "OAuth/LarkvaleConnection.h"
#include "OAuth/SignInCallback.h"
#include "Platform/Calendar.h"
#include "Platform/DesktopEntry.h"
#include "Platform/Iso8601.h"
#include "Platform/Json.h"
#include "Platform/Text.h"
#include "Platform/Uuid.h"
#include "Storage/DayFileName.h"
#include "Storage/JSONLines.h"
#include "Storage/SyncState.h"
#include "Sync/SyncManager.h"

#include <array>
#include <string>
#include <vector>

namespace larkvale::fuzz {

namespace {

void check(bool holds, std::string_view property) {
    if (!holds) {
        throw PropertyFailure(std::string(property));
    }
}

// Whatever was read writes back, and that text reads as the same record.
template <JSONCoding::Codable R>
void checkRoundTrip(const R& record, const JSONCoding::DecodingContext& context = {}) {
    std::string text;
    try {
        text = JSONCoding::encode(record);
    } catch (const JsonEncodingError& error) {
        throw PropertyFailure(std::string("a record read could not be written: ") + error.what());
    }
    check(Text::isValidUtf8(text), "written text is UTF-8");
    try {
        check(JSONCoding::decode<R>(std::string_view(text), context) == record,
              "written text reads back as the same record");
    } catch (const Json::DecodingError& error) {
        throw PropertyFailure(std::string("written text does not read back: ") + error.what());
    }
}

std::optional<boost::json::object> parsedObject(std::string_view input) {
    try {
        auto value = Json::parse(input);
        if (auto* object = value.if_object()) {
            return std::move(*object);
        }
    } catch (const Json::DecodingError&) {
    }
    return std::nullopt;
}

void signInCallback(std::string_view input) {
    // As opened, and after the prefix every callback has, so that most inputs reach the query.
    const std::string prefixed = "larkvale://auth/callback?" + std::string(input);
    for (const std::string_view url : {input, std::string_view(prefixed)}) {
        const auto callback = SignInCallback::parse(url, "larkvale");
        if (!callback) {
            continue;
        }
        for (const auto& value : {callback->code, callback->state}) {
            check(!value || (!value->empty() && Text::isValidUtf8(*value)),
                  "a callback's code and state are non-empty UTF-8");
        }
    }
}

// A log is searched by the date its lines hold and read by decoding them: the two agree, a
// member written twice included.
void checkLineDate(std::string_view line, std::string_view key, Date decoded) {
    if (const auto found = JSONLines::dateMember(line, key)) {
        check(*found == decoded, "the date a line is searched by is the date it decodes to");
    }
}

void eventLine(std::string_view input) {
    if (const auto event = JSONLines::decodeLine<Event>(input)) {
        checkRoundTrip(*event);
        checkLineDate(input, "date", event->date);
    }
}

void minuteLine(std::string_view input) {
    const JSONCoding::DecodingContext context{"Europe/Berlin"};
    const auto minute = JSONLines::decodeLine<SessionMinute>(input, context);
    if (!minute) {
        return;
    }
    checkRoundTrip(*minute, context);
    checkLineDate(input, "minuteStart", minute->minuteStart);
    // A damaged row's counts and dates reach the session ledger as they are.
    check(minute->minuteEnd() >= minute->minuteStart, "a minute never ends before it starts");
    const Event start({.id = minute->sessionIdentifier,
                       .date = minute->minuteStart,
                       .timezone = "UTC",
                       .kind = EventKind::sessionStart,
                       .app = "App",
                       .startReason = SessionStartReason::appSwitch});
    const Event later({.id = Uuid::random(),
                       .date = minute->minuteStart,
                       .timezone = "UTC",
                       .kind = EventKind::stopped});
    const std::vector<Event> events = {start, later};
    const std::vector<SessionMinute> minutes = {*minute};
    for (const auto& session : SessionLedger::focusSessions(events, minutes, minute->minuteStart)) {
        check(!session.end || *session.end >= session.start,
              "a session closed by its minutes ends at or after its start");
    }
}

void settingsFile(std::string_view input) {
    const auto record = parsedObject(input);
    if (!record) {
        return;
    }
    std::vector<std::string> unreadableKeys;
    const AppSettings settings = AppSettings::decode(*record, &unreadableKeys);
    checkRoundTrip(settings);
}

// A file of one record, which a user or a crash can damage.
template <JSONCoding::Codable R> void recordFile(std::string_view input) {
    const auto record = parsedObject(input);
    if (!record) {
        return;
    }
    try {
        checkRoundTrip(R::decode(*record));
    } catch (const Json::DecodingError&) {
    }
}

void backendReply(std::string_view input) {
    try {
        const auto reply = SyncManager::SyncResponse::decode(input);
        const auto version = UpdateControl::parseVersion(reply.minimumAppVersion);
        check(!version.empty(), "a version has at least one number");
        UpdateControl::isOlder("0.2.0", reply.minimumAppVersion);
        UpdateControl::isOlder(reply.minimumAppVersion, reply.minimumAppVersion);
    } catch (const Json::DecodingError&) {
    }
    // The code exchange's reply.
    if (const auto record = parsedObject(input)) {
        try {
            const std::string token = Json::requiredString(*record, "token");
            if (LarkvaleConnection::isUsableToken(token)) {
                check(token.find_first_of("\r\n") == std::string::npos,
                      "a usable token cannot end a header early");
            }
        } catch (const Json::DecodingError&) {
        }
    }
    // A refusal keeps its body whole for whoever reads it (a name in another case, say).
    const auto error = APIClientError::httpError(400, std::string(input));
    check(error.body() == input, "an error keeps the reply's body");
}

void storedTexts(std::string_view input) {
    if (const auto date = Iso8601::parse(input)) {
        check(Iso8601::isRepresentable(*date), "a date read can be written");
        check(Iso8601::parse(Iso8601::format(*date)) == date, "a date written reads back");
    }
    if (const auto uuid = Uuid::parse(input)) {
        check(Uuid::parse(uuid->string()) == uuid, "an identifier written reads back");
    }
    static const Calendar berlin("Europe/Berlin");
    if (const auto start = DayFileName::dayStart(input, berlin)) {
        check(berlin.startOfDay(*start) == *start, "a day file names the start of a day");
    }
}

// Any instant a Date holds (the input's first 8 bytes, little-endian ticks), far beyond the
// calendar's years included: its fields, its day file's name and its day.
void instant(std::string_view input) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(input.size(), 8); ++i) {
        bits |= std::uint64_t{static_cast<unsigned char>(input[i])} << (8 * i);
    }
    const Date date{Date::duration(static_cast<Date::rep>(bits))};
    static const std::array<Calendar, 3> calendars = {
        Calendar::utc(), Calendar("Pacific/Kiritimati"), Calendar("America/Los_Angeles", 2, 4)};
    for (const Calendar& calendar : calendars) {
        const DateComponents fields = calendar.components(date);
        check(fields.year && *fields.year >= -9999 && *fields.year <= 9999 && fields.month &&
                  *fields.month >= 1 && *fields.month <= 12 && fields.day && *fields.day >= 1 &&
                  *fields.day <= 31 && fields.hour && *fields.hour >= 0 && *fields.hour < 24 &&
                  fields.minute && fields.second && fields.weekday && *fields.weekday >= 1 &&
                  *fields.weekday <= 7 && fields.weekOfYear && *fields.weekOfYear >= 1 &&
                  *fields.weekOfYear <= 53 && fields.yearForWeekOfYear,
              "every field is filled and within its range");
        // A name's hyphens part its numbers, so only years from 0 on read back.
        const std::string name = DayFileName::name(date, calendar);
        const auto start = DayFileName::dayStart(name, calendar);
        check(*fields.year < 0 || (start && DayFileName::name(*start, calendar) == name),
              "a day file's name reads back as the start of that day");
        check(calendar.startOfDay(date) <= date, "a day starts no later than its instants");
        if (const auto day = calendar.dayInterval(date)) {
            check(day->contains(date), "a day holds its instants");
        }
        for (const auto unit : {CalendarUnit::day, CalendarUnit::month, CalendarUnit::year}) {
            if (const auto later = calendar.adding(unit, 1, date)) {
                check(*later > date, "adding a unit moves on");
            }
        }
    }
}

// 5 and 6 November 2026 (UTC), where the seeds' dates lie.
const DateInterval pastDay{dateFromUnixSeconds(1'793'836'800), dateFromUnixSeconds(1'794'009'600)};

void checkWithin(const DateInterval& interval, std::string_view what) {
    check(interval.start <= interval.end && interval.start >= pastDay.start &&
              interval.end <= pastDay.end,
          std::string(what) + " lie inside the window, start before end");
}

// What the past day is read from: the power-management log or the system journal.
void powerLog(std::string_view input) {
    for (const auto& events :
         {PowerLogParser::events(input), SystemJournal::powerEvents(input, pastDay)}) {
        for (const DateInterval& on : PowerLogParser::displayOnIntervals(events, pastDay)) {
            checkWithin(on, "display-on spans");
        }
        for (const VideoPlayback& playback : PowerLogParser::videoPlaybacks(events, pastDay)) {
            checkWithin(playback.interval, "video playbacks");
            check(Text::isValidUtf8(playback.processName), "process names are UTF-8");
        }
    }
}

void frontmostLog(std::string_view input) {
    const auto rows = FrontmostLogParser::rows(input);
    for (const FrontmostRow& row : rows) {
        check(!row.bundleIdentifier.empty(), "a frontmost row names an application");
    }
    check(FrontmostLogParser::collapsingRepeats(rows).size() <= rows.size(),
          "collapsing repeats never adds rows");
}

void desktopFiles(std::string_view input) {
    const std::vector<std::string> locales = {"de_DE", "de"};
    const DesktopEntry entry = DesktopEntry::parse(input, "org.example.App", "/x.desktop", locales);
    check(Text::isValidUtf8(entry.name) && Text::isValidUtf8(entry.program),
          "a desktop entry's name and program are UTF-8");
    // A quoted "" is an empty word of its own, so only the program's name is checked.
    commandWords(input);
    check(programName(input).find('/') == std::string::npos, "a program is named without its path");
    for (const RecentApplicationUse& use : RecentlyUsedFile::applicationUses(input)) {
        check(Text::isValidUtf8(use.name) && Text::isValidUtf8(use.program),
              "recently used applications are named in UTF-8");
    }
}

constexpr std::array<Target, 12> all = {{
    {"signInCallback", signInCallback},
    {"eventLine", eventLine},
    {"minuteLine", minuteLine},
    {"settingsFile", settingsFile},
    {"purposeOverridesFile", recordFile<PurposeTable>},
    {"syncStateFile", recordFile<SyncState>},
    {"backendReply", backendReply},
    {"storedTexts", storedTexts},
    {"instant", instant},
    {"powerLog", powerLog},
    {"frontmostLog", frontmostLog},
    {"desktopFiles", desktopFiles},
}};

} // namespace

std::span<const Target> targets() {
    return all;
}

const Target* find(std::string_view name) {
    for (const Target& target : all) {
        if (target.name == name) {
            return &target;
        }
    }
    return nullptr;
}

} // namespace larkvale::fuzz
