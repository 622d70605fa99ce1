#include "Pages/Views/NavigationItem.h"

namespace larkvale::NavigationItems {

namespace {

struct Entry {
    std::string_view rawValue;
    std::string_view title;
    std::string_view systemImage;
};

const Entry& entry(NavigationItem item) {
    static constexpr std::array<Entry, 5> entries{{
        {"activity", "Activity", "waveform.path.ecg"},
        {"trends", "Trends", "chart.line.uptrend.xyaxis"},
        {"stats", "Stats", "chart.bar.doc.horizontal"},
        {"settings", "Settings", "gearshape"},
        {"account", "Account", "person.crop.circle"},
    }};
    return entries[static_cast<std::size_t>(item)];
}

} // namespace

std::string_view rawValue(NavigationItem item) {
    return entry(item).rawValue;
}

std::string_view title(NavigationItem item) {
    return entry(item).title;
}

std::string_view systemImage(NavigationItem item) {
    return entry(item).systemImage;
}

std::optional<NavigationItem> fromRawValue(std::string_view raw) {
    for (const NavigationItem item : allCases) {
        if (rawValue(item) == raw) {
            return item;
        }
    }
    return std::nullopt;
}

} // namespace larkvale::NavigationItems
