#pragma once

#include "Components/ShareBar.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/FlowLayout.h"
#include "Components/Views/KeyedWidgets.h"

#include <optional>
#include <vector>

namespace larkvale {

class LeadingRevealEffect;

/// The parts of a whole in one thin capsule, segments as wide as their fractions (the
/// hatch for unclear time), revealed from the leading edge when it comes on screen; under
/// it a legend of chips (dot, label, amount) that wraps onto as many lines as it needs.
/// Chips are kept by id; each is one accessibility element.
class PurposeShareBar : public QWidget {
    Q_OBJECT

public:
    PurposeShareBar(const ViewEnvironment& environment, std::vector<PurposeShareEntry> entries,
                    QWidget* parent = nullptr);

    Reconciliation setEntries(const std::vector<PurposeShareEntry>& entries);

    /// The segmented bar (object name "bar") and the legend's layout.
    ComponentWidget& bar() const;
    FlowLayout& legend() const { return *legend_; }
    LeadingRevealEffect& reveal() const { return *reveal_; }
    /// The chip of `id`, or null.
    QWidget* chip(const std::string& id) { return chips_->widget(id); }

private:
    class Bar;
    const ViewEnvironment& environment_;
    Bar* bar_;
    LeadingRevealEffect* reveal_;
    FlowLayout* legend_;
    std::optional<KeyedWidgets<std::string, std::hash<std::string>, FlowLayout>> chips_;
};

} // namespace larkvale
