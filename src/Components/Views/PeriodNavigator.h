#pragma once

#include "Components/Views/ComponentWidget.h"

#include <functional>

namespace larkvale {

class IconButton;
class TextBlock;

/// Steps back and forth through periods around a label naming the shown one. Both arrows
/// take clicks anywhere in their 24-point squares; the forward one is disabled at the
/// present period. The label keeps at least 120 points, so a short and a long label leave
/// the arrows where they were; a longer one widens the control.
class PeriodNavigator : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double labelMinimumWidth = 120;
    static constexpr double arrowHitTargetSize = 24;

    PeriodNavigator(const ViewEnvironment& environment, const QString& label, bool canGoForward,
                    std::function<void()> onBack, std::function<void()> onForward,
                    QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setCanGoForward(bool canGoForward);

    IconButton& back() const { return *back_; }
    IconButton& forward() const { return *forward_; }
    TextBlock& label() const { return *label_; }

private:
    IconButton* back_;
    TextBlock* label_;
    IconButton* forward_;
};

} // namespace larkvale
