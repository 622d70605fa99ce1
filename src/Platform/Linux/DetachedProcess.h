#pragma once

#include <string>
#include <vector>

/// Starting desktop helpers (openers, settings panels) that live on their own.
namespace larkvale::DetachedProcess {

/// Starts `program` (a name looked up on PATH, or a path) with `arguments` as its argv, never
/// through a shell, with default signal handling, and reaps it whenever it ends. False when
/// it could not be started.
bool start(const std::string& program, const std::vector<std::string>& arguments);

} // namespace larkvale::DetachedProcess
