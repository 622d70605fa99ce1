#include "Platform/Linux/ProcfsProcessTable.h"

#include "Platform/Files.h"

#include <charconv>
#include <string>
#include <unistd.h>

namespace larkvale {

ProcfsProcessTable::ProcfsProcessTable(std::filesystem::path processes)
    : processes_(std::move(processes)) {}

std::int32_t ProcfsProcessTable::currentProcessIdentifier() {
    return static_cast<std::int32_t>(::getpid());
}

std::optional<std::int32_t>
ProcfsProcessTable::parentProcessIdentifier(std::int32_t processIdentifier) {
    if (processIdentifier <= 0) {
        return std::nullopt;
    }
    const auto stat = Files::readAll(processes_ / std::to_string(processIdentifier) / "stat");
    return stat ? parentInStat(*stat) : std::nullopt;
}

std::optional<std::int32_t> ProcfsProcessTable::parentInStat(std::string_view stat) {
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // ") S 1234 ..."
    std::string_view rest = stat.substr(close + 1);
    const std::size_t state = rest.find_first_not_of(' ');
    if (state == std::string_view::npos) {
        return std::nullopt;
    }
    rest = rest.substr(state + 1);
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    rest = rest.substr(start);
    std::int32_t parent = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parent);
    if (error != std::errc() || (end != rest.data() + rest.size() && *end != ' ') || parent < 0) {
        return std::nullopt;
    }
    return parent;
}

} // namespace larkvale
