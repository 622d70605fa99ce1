#pragma once

#include "Components/Views/TextLabel.h"

namespace larkvale {

/// A note in orange, callout size, wrapping.
class NoticeText : public TextLabel {
    Q_OBJECT

public:
    NoticeText(const ViewEnvironment& environment, const QString& text, QWidget* parent = nullptr);
};

/// An error line in red, caption size, wrapping.
class ErrorText : public TextLabel {
    Q_OBJECT

public:
    ErrorText(const ViewEnvironment& environment, const QString& text, QWidget* parent = nullptr);
};

} // namespace larkvale
