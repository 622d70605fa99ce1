#pragma once

#include "Core/EventStore.h"
#include "Core/SessionMinuteStore.h"
#include "Platform/Calendar.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace larkvale {

/// The export could not be written where the user chose; the message says where and why.
class TodayExportError : public std::runtime_error {
public:
    TodayExportError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}

    /// Why, in the system's words, without the destination ("Permission denied"): what may
    /// leave this computer in a report.
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

/// One day of raw rows as JSON Lines: every stored event of the day in log order, then every
/// session minute of the day, each line the row's stored JSON form with its date written in
/// the calendar's local time and offset ("2024-03-31T01:30:00+01:00", "Z" at offset zero).
namespace TodayExport {

/// The day containing `day` in `calendar`; empty when the day has no rows or the calendar
/// gives no interval for it.
std::string data(EventStore& events, SessionMinuteStore& minutes, Date day,
                 const Calendar& calendar);

/// Writes `data` to `destination`, replacing a file there atomically: whatever happens, the
/// destination holds either its previous contents or the whole export. Throws
/// TodayExportError.
void write(const std::string& data, const std::filesystem::path& destination);

} // namespace TodayExport
} // namespace larkvale
