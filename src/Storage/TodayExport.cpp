#include "Storage/TodayExport.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Platform/Iso8601.h"
#include "Storage/JsonText.h"

#include <system_error>

namespace larkvale::TodayExport {

namespace {

// The row's stored form with its date member rewritten in local time; nothing when the
// row cannot be encoded.
template <JSONCoding::Codable Row>
std::optional<std::string> exportLine(const Row& row, std::string_view dateKey, Date date,
                                      const Calendar& calendar) {
    try {
        const std::string localDate =
            '"' + Iso8601::format(date, calendar.secondsFromGMT(date)) + '"';
        std::string line = JsonText::replacingMember(JSONCoding::encode(row), dateKey, localDate);
        line += '\n';
        return line;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace

std::string data(EventStore& events, SessionMinuteStore& minutes, Date day,
                 const Calendar& calendar) {
    const auto interval = calendar.dayInterval(day);
    if (!interval) {
        return {};
    }
    std::string out;
    for (const Event& event : events.events(*interval)) {
        out += exportLine(event, "date", event.date, calendar).value_or("");
    }
    for (const SessionMinute& minute : minutes.minutes(*interval)) {
        out += exportLine(minute, "minuteStart", minute.minuteStart, calendar).value_or("");
    }
    return out;
}

void write(const std::string& data, const std::filesystem::path& destination) {
    try {
        Files::writeAtomically(destination, data);
    } catch (const Files::FileError& error) {
        throw TodayExportError("The export could not be saved: " + std::string(error.what()),
                               std::generic_category().message(error.errorNumber()));
    } catch (const std::runtime_error& error) {
        throw TodayExportError("The export could not be saved: " + std::string(error.what()),
                               "unknown failure");
    }
}

} // namespace larkvale::TodayExport
