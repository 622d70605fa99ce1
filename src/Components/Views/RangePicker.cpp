#include "Components/Views/RangePicker.h"

#include "Components/ControlTexts.h"

#include <algorithm>

namespace larkvale {

RangePicker::RangePicker(const ViewEnvironment& environment, Binding<TrendRange> selection,
                         std::vector<TrendRange> options, QWidget* parent)
    : SegmentedControl(
          environment,
          QString::fromUtf8(ControlTexts::rangePickerTitle.data(),
                            static_cast<qsizetype>(ControlTexts::rangePickerTitle.size())),
          parent),
      selection_(std::move(selection)), options_(std::move(options)) {
    QStringList labels;
    for (const auto range : options_) {
        const auto raw = rawValue(range);
        labels << QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    setSegments(labels, indexOf(selection_.get()));
    setOnChoose([this](int index) { selection_.set(options_[static_cast<std::size_t>(index)]); });
    observation_ =
        selection_.observe([this](const TrendRange& range) { setChosen(indexOf(range)); });
}

int RangePicker::indexOf(TrendRange range) const {
    const auto found = std::find(options_.begin(), options_.end(), range);
    return found == options_.end() ? -1 : static_cast<int>(found - options_.begin());
}

} // namespace larkvale
