#include "Collection/VideoPoller.h"

#include "Collection/DisplaySleepAssertions.h"

namespace larkvale {

VideoPoller::VideoPoller(PowerAssertions& assertions, ProcessNames& names,
                         MediaSessionTracker& media, PurposeTableProvider purposeTableProvider)
    : assertions_(assertions), names_(names), media_(media),
      purposeTableProvider_(std::move(purposeTableProvider)) {}

void VideoPoller::poll(Date at) {
    const PurposeTable table = purposeTableProvider_();
    std::set<std::string> apps;
    for (const auto& holder : DisplaySleepAssertions::holders(assertions_)) {
        if (table.isKeepAwake(holder.processName)) {
            continue;
        }
        std::string name;
        if (holder.processName &&
            holder.processName->starts_with(ProcessNames::webEngineHelperPrefix)) {
            name = names_.runningSafariName().value_or(*holder.processName);
        } else if (auto ancestor = names_.ancestorApplicationName(holder.processIdentifier)) {
            name = std::move(*ancestor);
        } else if (auto named = holder.processName ? names_.applicationName(*holder.processName)
                                                   : std::nullopt) {
            // A desktop's inhibitor names its application by id, not by process.
            name = std::move(*named);
        } else {
            name = holder.processName.value_or(ProcessNames::pidName(holder.processIdentifier));
        }
        if (!table.isKeepAwake(name)) {
            apps.insert(std::move(name));
        }
    }
    const auto changes = confirmed_.update(apps);
    media_.update(MediaStream::video, changes.started, changes.stopped, at);
}

} // namespace larkvale
