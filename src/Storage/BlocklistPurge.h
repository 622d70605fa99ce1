#pragma once

#include "Core/EventStore.h"
#include "Core/SessionMinuteStore.h"
#include "Storage/DerivedDayStore.h"

#include <string_view>

/// Applies a newly blocked term to the history already stored, so that nothing matching it
/// survives in any stored file.
namespace larkvale::BlocklistPurge {

/// With a blank term nothing happens. Otherwise:
/// - the events are rewritten: a session start whose app, title, web host or document path
///   holds the term (ignoring case) becomes a blocked start (id, date, zone, kind and start
///   reason only), and every other matching event is removed;
/// - the minutes of each session whose blocked start is now stored are reduced to their
///   sample counts (none when the event rewrite failed);
/// - every day file whose minutes name a matching application is deleted (and so is every
///   day file that cannot be read), so those days are derived again from the purged logs.
/// Each log rewrite carries its upload cursor and raises its rewrite generation.
void purge(std::string_view term, EventStore& events, SessionMinuteStore& minutes,
           DerivedDayStore& days);

/// The blocked form of a session start: no focus texts, no session identifier, no end
/// reason.
Event blockedStart(const Event& start);

} // namespace larkvale::BlocklistPurge
