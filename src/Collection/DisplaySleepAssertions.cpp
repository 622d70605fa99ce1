#include "Collection/DisplaySleepAssertions.h"

#include <algorithm>

namespace larkvale::DisplaySleepAssertions {

std::vector<Holder> holders(PowerAssertions& assertions) {
    std::vector<Holder> found;
    for (const ProcessPowerAssertions& process :
         assertions.assertionsByProcess().value_or(std::vector<ProcessPowerAssertions>{})) {
        const auto counted =
            std::ranges::find_if(process.assertions, [](const PowerAssertion& assertion) {
                return assertion.assertType &&
                       std::ranges::find(countedTypes, *assertion.assertType) != countedTypes.end();
            });
        if (counted != process.assertions.end()) {
            found.push_back({process.processIdentifier, counted->processName});
        }
    }
    return found;
}

} // namespace larkvale::DisplaySleepAssertions
