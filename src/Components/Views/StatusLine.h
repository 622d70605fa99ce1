#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

class Spinner;
class TextLabel;

/// Progress while something is being built: a small spinner before a muted line of text.
/// Not in progress, the text stands alone, without a gap where the spinner was. Read as one
/// element.
class StatusLine : public ComponentWidget {
    Q_OBJECT

public:
    StatusLine(const ViewEnvironment& environment, const QString& text, bool isInProgress = true,
               QWidget* parent = nullptr);

    void setText(const QString& text);
    void setInProgress(bool isInProgress);

    Spinner& spinner() const { return *spinner_; }
    TextLabel& label() const { return *label_; }

private:
    Spinner* spinner_;
    TextLabel* label_;
};

} // namespace larkvale
