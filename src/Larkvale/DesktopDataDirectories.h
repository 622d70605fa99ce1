#pragma once

#include "Platform/Environment.h"

#include <filesystem>
#include <vector>

namespace larkvale {

/// The folders whose "applications" hold the session's desktop entries, first one wins.
std::vector<std::filesystem::path> desktopDataDirectories(const Environment& environment);

} // namespace larkvale
