#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

class GradientIconBadge;
class TextBlock;

/// A 32-point gradient badge beside a short title and an explanation that wraps over as
/// many lines as it needs. Read as one element: the title, then the message.
class BadgedNote : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double badgeSize = 32;

    BadgedNote(const ViewEnvironment& environment, const QString& systemImage, const QString& title,
               const QString& message, QWidget* parent = nullptr);

    GradientIconBadge& badge() const { return *badge_; }
    TextBlock& title() const { return *title_; }
    TextBlock& message() const { return *message_; }

private:
    GradientIconBadge* badge_;
    TextBlock* title_;
    TextBlock* message_;
};

} // namespace larkvale
