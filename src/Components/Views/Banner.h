#pragma once

#include "Components/Views/ComponentWidget.h"

#include <functional>

namespace larkvale {

class IconButton;
class PushButton;
class TextBlock;

/// A strip above a page's content with a message (two lines at most), a secondary and a
/// primary action and a dismiss button. It does not hide itself: whoever handles
/// onDismiss removes it.
class Banner : public ComponentWidget {
    Q_OBJECT

public:
    Banner(const ViewEnvironment& environment, const QString& message, const QString& actionTitle,
           std::function<void()> action, const QString& secondaryActionTitle,
           std::function<void()> secondaryAction, std::function<void()> onDismiss,
           QWidget* parent = nullptr);

    TextBlock& message() const { return *message_; }
    PushButton& primary() const { return *primary_; }
    PushButton& secondary() const { return *secondary_; }
    IconButton& dismiss() const { return *dismiss_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* message_;
    PushButton* secondary_;
    PushButton* primary_;
    IconButton* dismiss_;
};

} // namespace larkvale
