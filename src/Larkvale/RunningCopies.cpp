#include "Larkvale/RunningCopies.h"

#include "Core/AppConfig.h"
#include "Platform/Files.h"
#include "Platform/ProgramFiles.h"

#include <cctype>
#include <csignal>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace larkvale::RunningCopies {

namespace fs = std::filesystem;

namespace {

std::optional<std::int32_t> processNumber(const std::string& name) {
    if (name.empty() || name.size() > 9) {
        return std::nullopt;
    }
    std::int32_t number = 0;
    for (const char digit : name) {
        if (std::isdigit(static_cast<unsigned char>(digit)) == 0) {
            return std::nullopt;
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

} // namespace

std::optional<std::string> bundleIdentifier(const fs::path& program) {
    const auto info = AppConfig::readInfo(ProgramFiles::directory(program) / "Info.json");
    if (const auto* found = info.if_contains("CFBundleIdentifier");
        found != nullptr && found->is_string() && !found->as_string().empty()) {
        return std::string(found->as_string());
    }
    return std::nullopt;
}

std::vector<std::int32_t> find(std::string_view identifier, std::int32_t self,
                               const fs::path& processes) {
    std::vector<std::int32_t> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(processes, error)) {
        const auto number = processNumber(entry.path().filename().string());
        if (!number || *number == self) {
            continue;
        }
        // Another user's copy is not ours to quit.
        struct stat owner {};
        if (::stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != ::getuid()) {
            continue;
        }
        std::error_code unreadable;
        const fs::path program = fs::read_symlink(entry.path() / "exe", unreadable);
        if (unreadable || !program.is_absolute()) {
            continue;
        }
        if (bundleIdentifier(program) == identifier) {
            found.push_back(*number);
        }
    }
    return found;
}

void askToQuit(std::int32_t process) {
    if (process > 0) {
        ::kill(process, SIGTERM);
    }
}

bool hasEnded(std::int32_t process, const fs::path& processes) {
    const auto stat = Files::readAll(processes / std::to_string(process) / "stat");
    if (!stat) {
        return true;
    }
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const auto close = stat->rfind(')');
    if (close == std::string::npos || close + 2 >= stat->size()) {
        return true;
    }
    const char state = (*stat)[close + 2];
    return state == 'Z' || state == 'X' || state == 'x';
}

} // namespace larkvale::RunningCopies
