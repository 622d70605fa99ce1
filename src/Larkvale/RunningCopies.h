#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Other running copies of the application: processes of this user whose program's files
/// (ProgramFiles: its Info.json) name the same bundle identifier.
namespace larkvale::RunningCopies {

/// The bundle identifier that `program`'s Info.json names; none without one.
std::optional<std::string> bundleIdentifier(const std::filesystem::path& program);

/// This user's processes other than `self` running a copy with `identifier`, as `processes`
/// (the /proc tree) shows them; processes that cannot be read are left out.
std::vector<std::int32_t> find(std::string_view identifier, std::int32_t self,
                               const std::filesystem::path& processes = "/proc");

/// Asks the process to quit the normal way (SIGTERM), never forcing it.
void askToQuit(std::int32_t process);

/// Whether the process has ended: gone, or ended and waiting for its parent to collect it.
bool hasEnded(std::int32_t process, const std::filesystem::path& processes = "/proc");

} // namespace larkvale::RunningCopies
