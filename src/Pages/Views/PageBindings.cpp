#include "Pages/Views/PageBindings.h"

#include "Components/Views/RangePicker.h"

#include <algorithm>

namespace larkvale {

void showRange(RangePicker& picker, TrendRange range) {
    const auto& options = picker.options();
    const auto found = std::find(options.begin(), options.end(), range);
    picker.setChosen(found == options.end() ? -1 : static_cast<int>(found - options.begin()));
}

} // namespace larkvale
