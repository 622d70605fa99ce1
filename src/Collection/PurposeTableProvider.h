#pragma once

#include "Core/PurposeTable.h"

#include <functional>

namespace larkvale {

/// The purpose table in force now: the built-in table overlaid with the user's overrides.
using PurposeTableProvider = std::function<PurposeTable()>;

} // namespace larkvale
