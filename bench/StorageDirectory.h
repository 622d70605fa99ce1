#pragma once

#include "Support/StorageDirectory.h"

namespace larkvale::bench {

using Support::StorageDirectory;

} // namespace larkvale::bench
