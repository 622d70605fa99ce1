#pragma once

#include <filesystem>

namespace larkvale {

/// Where the files that go with a program are: its Info.json and the modules it opens.
/// Installed into a prefix, the program is <prefix>/bin/larkvale and they are in
/// <prefix>/lib/larkvale; a bundle (the program in any other folder) carries them beside
/// the program.
namespace ProgramFiles {

/// The folder of `program`'s files, by its path and what lies around it.
std::filesystem::path directory(const std::filesystem::path& program);

/// This process's program, with links resolved; empty when it cannot be told.
std::filesystem::path runningProgram();

} // namespace ProgramFiles

} // namespace larkvale
