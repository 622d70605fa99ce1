#pragma once

#include <functional>
#include <map>
#include <string>

namespace larkvale {

/// Environment variables by name, as the process was given them.
using Environment = std::map<std::string, std::string, std::less<>>;

/// A copy of this process's environment.
Environment processEnvironment();

} // namespace larkvale
