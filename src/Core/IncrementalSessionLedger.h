#pragma once

#include "Core/Event.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/SessionLedger.h"
#include "Core/SessionMinute.h"
#include "Platform/Date.h"
#include "Platform/SharedRows.h"
#include "Platform/Uuid.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace larkvale {

/// Sessions kept from one rebuild to the next while their rows grow: gives exactly what
/// SessionLedger gives for all rows so far, ending again only the sessions from the first one
/// a new row can change (a new start, a first closing, a later observed minute, a logging
/// boundary). Not for use by two threads at once.
class IncrementalSessionLedger {
public:
    /// `events` and `minutes` are the rows of the last update, in the same order, followed by
    /// any new ones. Shorter lists start afresh; lists replaced otherwise need reset() first.
    void update(const RowBlocks<Event>& events, const RowBlocks<SessionMinute>& minutes);
    void reset() { *this = IncrementalSessionLedger(); }

    /// Where an event taken one at a time stands in the input among those taken before: after
    /// them (recorded since) or before them (older ones read since). Of equal dates, the
    /// earlier in the input comes first and closes first.
    enum class Placement { after, before };
    /// Rows taken one at a time, then settle() ends again what they changed. Not mixed with
    /// update().
    void take(const Event& event, Placement placement = Placement::after);
    void take(const SessionMinute& minute);
    /// The changed-from indexes then cover every row taken since the last settle().
    void settle();

    const std::vector<FocusSession>& focusSessions() const { return focus_; }
    const std::vector<MediaSession>& mediaSessions() const { return media_; }
    /// The first session the last update may have changed, added or moved: every session
    /// before it is as the update before left it.
    std::size_t focusChangedFrom() const { return focusFrom_; }
    std::size_t mediaChangedFrom() const { return mediaFrom_; }

private:
    void begin();
    void takeEvent(const Event& event, Placement placement);
    void takeMinute(const SessionMinute& minute);
    // Sessions from `index` on are ended again at the end of the update.
    void focusFrom(std::size_t index) { focusFrom_ = std::min(focusFrom_, index); }
    void mediaFrom(std::size_t index) { mediaFrom_ = std::min(mediaFrom_, index); }
    // The first session with `id`, by the earliest start naming it; none when none does.
    void focusFromSession(const Uuid& id);
    void mediaFromSession(const Uuid& id);

    std::size_t eventsTaken_ = 0;
    std::size_t minutesTaken_ = 0;
    // False while an update runs: one that failed half-way leaves nothing to build on.
    bool whole_ = true;
    // Rows were taken one at a time since the last settle().
    bool taking_ = false;

    std::vector<FocusSession> focus_;
    SessionLedger::Closings closings_;
    SessionLedger::SessionDates lastObserved_;
    SessionLedger::SessionDates earliestFocusStart_;
    std::optional<Date> lastBoundary_;
    std::size_t focusFrom_ = 0;

    std::vector<MediaSession> media_;
    SessionLedger::SessionDates stops_;
    SessionLedger::SessionDates earliestMediaStart_;
    std::vector<Date> loggingStarts_;
    std::size_t mediaFrom_ = 0;
};

} // namespace larkvale
