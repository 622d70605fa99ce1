#pragma once

#include "Components/Views/ComponentWidget.h"

#include <functional>

namespace larkvale {

class LinkButton;
class TextBlock;
class TextLabel;

/// One line saying what the filters hide, cut with "…" when it does not fit, and, when a
/// reset is offered, a middle dot and a "Reset" link.
class FilterSummary : public ComponentWidget {
    Q_OBJECT

public:
    FilterSummary(const ViewEnvironment& environment, const QString& text,
                  std::function<void()> onReset = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    /// No callback: no dot and no link.
    void setOnReset(std::function<void()> onReset);

    TextBlock& textBlock() const { return *text_; }
    LinkButton& resetLink() const { return *reset_; }

private:
    TextBlock* text_;
    TextLabel* dot_;
    LinkButton* reset_;
    std::function<void()> onReset_;
};

} // namespace larkvale
