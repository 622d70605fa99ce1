#pragma once

#include "Components/Views/ComponentWidget.h"

#include <vector>

namespace larkvale {

class TextLabel;

/// A small dialog: a bold title, the content, and the action buttons at the trailing edge,
/// 480 points wide with its padding; its height follows the content.
class DialogLayout : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr int width = 480;
    static constexpr int padding = 24;

    /// Takes ownership of the content and the actions, which show in the given order.
    DialogLayout(const ViewEnvironment& environment, const QString& title, QWidget* content,
                 const std::vector<QWidget*>& actions, QWidget* parent = nullptr);

    TextLabel& title() const { return *title_; }
    QWidget& content() const { return *content_; }

private:
    TextLabel* title_;
    QWidget* content_;
};

} // namespace larkvale
