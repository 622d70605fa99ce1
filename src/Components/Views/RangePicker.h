#pragma once

#include "Components/Binding.h"
#include "Components/Views/SegmentedControl.h"
#include "Core/TrendRange.h"

#include <vector>

namespace larkvale {

/// Chooses the range a chart or the stats show: one segment per range ("1h", "1d", "1w",
/// "1m"), titled "Range" for assistive technologies.
class RangePicker : public SegmentedControl {
    Q_OBJECT

public:
    /// All four ranges unless `options` says otherwise.
    RangePicker(const ViewEnvironment& environment, Binding<TrendRange> selection,
                std::vector<TrendRange> options = {TrendRange::hour, TrendRange::day,
                                                   TrendRange::week, TrendRange::month},
                QWidget* parent = nullptr);

    const std::vector<TrendRange>& options() const { return options_; }

private:
    int indexOf(TrendRange range) const;

    Binding<TrendRange> selection_;
    std::vector<TrendRange> options_;
    Connection observation_;
};

} // namespace larkvale
