#include "Pages/Views/Gallery/PageSpecimens.h"

namespace larkvale {

std::vector<Specimen> pageSpecimens() {
    std::vector<Specimen> all;
    for (auto group : std::vector<std::vector<Specimen>>{
             appShellSpecimens(), activitySpecimens(), pastDayPreviewSpecimens(),
             settingsPageSpecimens(), accountPageSpecimens(), reportProblemSpecimens(),
             statsPageSpecimens(), trendsPageSpecimens()}) {
        for (auto& specimen : group) {
            all.push_back(std::move(specimen));
        }
    }
    return all;
}

} // namespace larkvale
