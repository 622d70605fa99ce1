#pragma once

#include "Core/EventStore.h"
#include "Core/SessionMinuteStore.h"
#include "Platform/Calendar.h"
#include "Storage/StorageLayout.h"

/// Removes what is older than the retention period (one year): log rows and day files.
namespace larkvale::Pruner {

/// Purges every event dated before `olderThan` and every minute starting before it (each
/// purge rewrites its log, carrying the upload cursor and raising the rewrite generation),
/// then deletes each day file in the layout's "derived" whose day, in `calendar`, starts
/// before the day of `olderThan`: the file of the cutoff's own day stays. Other files in
/// "derived" are left alone; failures are silent.
void prune(EventStore& events, SessionMinuteStore& minutes, const StorageLayout& layout,
           Date olderThan, const Calendar& calendar);

} // namespace larkvale::Pruner
