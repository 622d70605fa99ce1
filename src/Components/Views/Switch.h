#pragma once

#include "Components/AnimatedValue.h"
#include "Components/Views/KitButton.h"

namespace larkvale {

/// An on/off switch: a rounded track, accent while on, with a white knob that slides to the
/// side of its state. Qt Widgets has none, so the kit draws its own. Clicking, Space and
/// the arrow keys toggle it; its accessible name is the setting's title.
class Switch : public KitButton {
    Q_OBJECT

public:
    static constexpr double trackWidth = 32;
    static constexpr double trackHeight = 18;

    explicit Switch(const ViewEnvironment& environment, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    /// Where the knob is drawn: 0 at the off side, 1 at the on side.
    double knobPosition() const { return knob_.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void follow(bool animated);

    AnimatedValue knob_;
    bool toggling_ = false;
};

} // namespace larkvale
