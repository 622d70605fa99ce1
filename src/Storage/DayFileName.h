#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The name of a day's derived-minute file: "YYYY-MM-DD" in a calendar, and back.
namespace larkvale::DayFileName {

/// The year, month and day of `date` in `calendar`, as "%04d-%02d-%02d". The same instant
/// can name different days under calendars of different zones.
std::string name(Date date, const Calendar& calendar);

/// The start of the day a name stands for in `calendar`: three decimal numbers (each may
/// start with "+") between hyphens, where doubled hyphens count as one. The calendar carries
/// values out of range over (month 13 is January of the next year). Nothing for anything
/// else.
std::optional<Date> dayStart(std::string_view name, const Calendar& calendar);

struct DayFile {
    std::filesystem::path path;
    Date dayStart;
};

/// The entries of `directory` named "<day name>.json", with the start of their day in
/// `calendar`. Empty when the directory cannot be listed.
std::vector<DayFile> dayFiles(const std::filesystem::path& directory, const Calendar& calendar);

} // namespace larkvale::DayFileName
