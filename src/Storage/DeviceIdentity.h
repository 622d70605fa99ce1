#pragma once

#include "Storage/StorageLayout.h"

#include <string>

/// The random identifier of this device, made once per storage directory and stamped on
/// every session minute.
namespace larkvale::DeviceIdentity {

/// The device identifier of the layout's storage directory; never empty, callable from any
/// thread. The first call of the process for a directory resolves it (see `resolve`) and
/// every later call for that directory returns the same text.
std::string identifier(const StorageLayout& layout);

/// One resolution, as each launch does it once: the text of "device-identifier" trimmed of
/// whitespace, or, when that is missing, unreadable, not UTF-8 or blank, a new upper-case
/// UUID written there (atomically, without a newline; a failed write still returns it).
std::string resolve(const StorageLayout& layout);

} // namespace larkvale::DeviceIdentity
