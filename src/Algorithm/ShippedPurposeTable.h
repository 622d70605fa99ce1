#pragma once

#include "Core/PurposeTable.h"

namespace larkvale {

/// The purpose table that ships with Larkvale, built once. Callers overlay the user's
/// overrides on it; it is never used alone.
const PurposeTable& shippedPurposeTable();

} // namespace larkvale
