#include "Storage/Pruner.h"

#include "Storage/DayFileName.h"

#include <unistd.h>

namespace larkvale::Pruner {

void prune(EventStore& events, SessionMinuteStore& minutes, const StorageLayout& layout,
           Date olderThan, const Calendar& calendar) {
    events.purge([olderThan](const Event& event) { return event.date < olderThan; });
    minutes.purge(
        [olderThan](const SessionMinute& minute) { return minute.minuteStart < olderThan; });

    const Date cutoffDay = calendar.startOfDay(olderThan);
    for (const auto& dayFile : DayFileName::dayFiles(layout.derivedDirectory(), calendar)) {
        if (dayFile.dayStart < cutoffDay) {
            ::unlink(dayFile.path.c_str());
        }
    }
}

} // namespace larkvale::Pruner
