#include "Storage/DayFileName.h"

#include "Platform/Text.h"

#include <charconv>
#include <vector>

namespace larkvale::DayFileName {

namespace {

std::optional<int> decimal(std::string_view piece) {
    if (piece.starts_with('+')) {
        piece.remove_prefix(1);
    }
    int value = 0;
    const auto* end = piece.data() + piece.size();
    // from_chars takes a minus sign, which no piece can hold after the split on hyphens.
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    if (piece.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string name(Date date, const Calendar& calendar) {
    const DateComponents components = calendar.components(date);
    return Text::format("%04d-%02d-%02d", components.year.value_or(0), components.month.value_or(0),
                        components.day.value_or(0));
}

std::optional<Date> dayStart(std::string_view name, const Calendar& calendar) {
    std::vector<int> numbers;
    while (!name.empty()) {
        const std::size_t end = std::min(name.find('-'), name.size());
        if (end > 0) {
            const auto number = decimal(name.substr(0, end));
            if (!number || numbers.size() == 3) {
                return std::nullopt;
            }
            numbers.push_back(*number);
        }
        name.remove_prefix(std::min(end + 1, name.size()));
    }
    if (numbers.size() != 3) {
        return std::nullopt;
    }
    return calendar.date(
        DateComponents{.year = numbers[0], .month = numbers[1], .day = numbers[2]});
}

std::vector<DayFile> dayFiles(const std::filesystem::path& directory, const Calendar& calendar) {
    static constexpr std::string_view extension = ".json";
    std::vector<DayFile> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        if (!fileName.ends_with(extension)) {
            continue;
        }
        const auto start = dayStart(
            std::string_view(fileName).substr(0, fileName.size() - extension.size()), calendar);
        if (start) {
            files.push_back({entry->path(), *start});
        }
    }
    return files;
}

} // namespace larkvale::DayFileName
