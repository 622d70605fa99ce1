#pragma once

#include <functional>
#include <string>
#include <vector>

/// Starting desktop helpers (openers, settings panels) that live on their own.
namespace larkvale::DetachedProcess {

/// How a helper ended: its exit status, or 128 plus the signal that ended it.
using Ended = std::function<void(int status)>;

/// Starts `program` (a name looked up on PATH, or a path) with `arguments` as its argv, never
/// through a shell, with default signal handling, and reaps it whenever it ends. False when
/// it could not be started. `ended`, when given, gets its status on the reaping thread.
bool start(const std::string& program, const std::vector<std::string>& arguments, Ended ended = {});

} // namespace larkvale::DetachedProcess
