#include "Collection/PastDay/Linux/DesktopApplicationWorkspace.h"

#include "Core/AppConfig.h"
#include "Platform/Files.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace larkvale {

namespace {

constexpr std::string_view desktopSuffix = ".desktop";

// Programs that start other programs: seeing one running says nothing about which
// application it is.
bool isLauncher(std::string_view program) {
    static const std::set<std::string_view> launchers{
        "bash",   "dash",    "env", "flatpak", "gtk-launch", "java",     "perl", "pkexec",
        "python", "python3", "sh",  "snap",    "sudo",       "xdg-open", "zsh"};
    return program.empty() || launchers.contains(program);
}

std::vector<std::filesystem::path> splitDirectories(std::string_view list) {
    std::vector<std::filesystem::path> directories;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::filesystem::path directory(list.substr(start, end - start));
        if (directory.is_absolute()) {
            directories.push_back(directory);
        }
        start = end + 1;
    }
    return directories;
}

// The file names a process runs as: its first argument's and its executable's.
std::vector<std::string> processPrograms(const std::filesystem::path& process) {
    std::vector<std::string> programs;
    if (const auto commandLine = Files::readAll(process / "cmdline")) {
        const std::string first = commandLine->substr(0, commandLine->find('\0'));
        if (!first.empty()) {
            programs.push_back(std::filesystem::path(first).filename().string());
        }
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink(process / "exe", error);
    if (!error) {
        programs.push_back(executable.filename().string());
    }
    return programs;
}

} // namespace

DesktopApplicationWorkspace::DesktopApplicationWorkspace(const Environment& environment,
                                                         std::filesystem::path processes)
    : dataDirectories_(dataDirectories(environment)),
      localeSuffixes_(DesktopEntry::localeSuffixes(environment)), processes_(std::move(processes)) {
}

std::vector<std::filesystem::path>
DesktopApplicationWorkspace::dataDirectories(const Environment& environment) {
    std::vector<std::filesystem::path> directories{AppConfig::userDataDirectory(environment)};
    const auto listed = environment.find("XDG_DATA_DIRS");
    const std::vector<std::filesystem::path> system = splitDirectories(
        listed != environment.end() && !listed->second.empty() ? listed->second
                                                               : "/usr/local/share/:/usr/share/");
    directories.insert(directories.end(), system.begin(), system.end());
    return directories;
}

bool DesktopApplicationWorkspace::isDesktopFileId(std::string_view id) {
    return DesktopEntry::isId(id);
}

std::map<std::string, DesktopEntry, std::less<>> DesktopApplicationWorkspace::applications() const {
    return DesktopEntry::applications(dataDirectories_, localeSuffixes_);
}

std::vector<WorkspaceApplication> DesktopApplicationWorkspace::runningApplications() const {
    // Each program that exactly one application starts points to that application.
    const auto entries = applications();
    std::map<std::string, const DesktopEntry*, std::less<>> byProgram;
    std::set<std::string, std::less<>> shared;
    for (const auto& [id, entry] : entries) {
        if (entry.noDisplay || isLauncher(entry.program) || shared.contains(entry.program)) {
            continue;
        }
        if (!byProgram.emplace(entry.program, &entry).second) {
            byProgram.erase(entry.program);
            shared.insert(entry.program);
        }
    }
    std::vector<std::pair<long long, std::filesystem::path>> processes;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator(processes_, error)) {
        const std::string name = process.path().filename().string();
        long long pid = 0;
        const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
        struct stat owner {};
        if (failure == std::errc() && end == name.data() + name.size() &&
            ::stat(process.path().c_str(), &owner) == 0 && owner.st_uid == ::getuid()) {
            processes.emplace_back(pid, process.path());
        }
    }
    std::ranges::sort(processes);
    std::vector<WorkspaceApplication> running;
    std::set<std::string, std::less<>> listed;
    for (const auto& [pid, process] : processes) {
        for (const std::string& program : processPrograms(process)) {
            const auto match = byProgram.find(program);
            if (match != byProgram.end() && listed.insert(match->second->id).second) {
                const DesktopEntry& entry = *match->second;
                running.push_back({entry.id, entry.name, entry.location, true});
                break;
            }
        }
    }
    return running;
}

std::optional<std::string>
DesktopApplicationWorkspace::bundleIdentifier(const std::filesystem::path& bundleURL) const {
    const auto id = DesktopEntry::idOf(bundleURL);
    const auto entry = id ? DesktopEntry::read(bundleURL, localeSuffixes_) : std::nullopt;
    if (!entry || !entry->isApplication || entry->hidden) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::filesystem::path>
DesktopApplicationWorkspace::urlForApplication(std::string_view bundleIdentifier) const {
    if (!isDesktopFileId(bundleIdentifier)) {
        return std::nullopt;
    }
    const std::string fileName = std::string(bundleIdentifier) + std::string(desktopSuffix);
    for (const std::filesystem::path& directory : dataDirectories_) {
        const std::filesystem::path file = directory / "applications" / fileName;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            continue;
        }
        const auto entry = DesktopEntry::read(file, localeSuffixes_);
        if (!entry || !entry->isApplication || entry->hidden) {
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

std::optional<std::string>
DesktopApplicationWorkspace::displayName(const std::filesystem::path& location) const {
    const auto entry =
        DesktopEntry::idOf(location) ? DesktopEntry::read(location, localeSuffixes_) : std::nullopt;
    if (!entry || entry->name.empty()) {
        return std::nullopt;
    }
    return entry->name;
}

} // namespace larkvale
