#pragma once

#include "Core/FocusFields.h"
#include "Core/SessionReasons.h"

#include <functional>

namespace larkvale {

/// Told of each new focus, with why it changed: the activity logger's focus handler.
using FocusChangeHandler = std::function<void(SessionStartReason, const FocusFields&)>;

} // namespace larkvale
