#pragma once

#include "Core/MediaSession.h"
#include "Core/MediaStream.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <span>

/// How much of a stretch of time the media sessions of one stream covered.
namespace larkvale::MediaCoverage {

/// Seconds of `interval` covered by at least one session of `stream`, not rounded;
/// overlapping sessions count once. An open session runs until `now`.
double seconds(MediaStream stream, const DateInterval& interval,
               std::span<const MediaSession> sessions, Date now);

} // namespace larkvale::MediaCoverage
