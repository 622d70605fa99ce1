#include "Components/Gallery/Specimen.h"

namespace larkvale {

std::vector<Specimen> catalog() {
    std::vector<Specimen> all;
    for (auto group : {foundationSpecimens(), controlSpecimens(), shellSpecimens(),
                       chartSpecimens(), dataSpecimens(), tableSpecimens()}) {
        for (auto& specimen : group) {
            all.push_back(std::move(specimen));
        }
    }
    return all;
}

} // namespace larkvale
