#include "Components/ChartScene.h"

#include <unordered_set>

namespace larkvale {

std::vector<ChartLegendEntry> legendEntries(const std::vector<ChartSeriesKey>& keys) {
    std::vector<ChartLegendEntry> legend;
    std::unordered_set<std::string> labels;
    for (const auto& key : keys) {
        if (labels.insert(key.label).second) {
            legend.push_back(ChartLegendEntry{key.label, key.color});
        }
    }
    return legend;
}

ColorToken legendColor(const std::vector<ChartLegendEntry>& legend, const std::string& label) {
    for (const auto& entry : legend) {
        if (entry.label == label) {
            return entry.color;
        }
    }
    return ColorToken::named(SystemColor::gray);
}

} // namespace larkvale
