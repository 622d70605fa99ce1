#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// Starting a program once another process has ended: how a moved copy of the application
/// takes over after this one has quit.
namespace larkvale::DeferredLaunch {

/// Starts `program` (an absolute path) with `arguments` once process `watched` has ended,
/// from a waiting process of its own that outlives this one; never through a shell, with
/// default signal handling and only the standard streams open. Returns at once; false
/// when the waiting process could not be started.
bool startAfterExit(std::int32_t watched, const std::filesystem::path& program,
                    const std::vector<std::string>& arguments = {});

} // namespace larkvale::DeferredLaunch
