#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

class AppIcons;
class TextLabel;

/// The main window's title row inside the window (the window manager draws the real title
/// bar): the small colour logo for the current appearance, then the title in semibold
/// 12-point type. Read as one element: the title.
class WindowTitle : public ComponentWidget {
    Q_OBJECT

public:
    WindowTitle(const ViewEnvironment& environment, const QString& title, const AppIcons& icons,
                QWidget* parent = nullptr);

    void setTitle(const QString& title);
    TextLabel& label() const { return *label_; }

private:
    class Icon;

    Icon* icon_;
    TextLabel* label_;
};

} // namespace larkvale
