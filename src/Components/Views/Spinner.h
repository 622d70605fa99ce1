#pragma once

#include "Components/FrameTicker.h"
#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// An indeterminate progress spinner: twelve spokes around a centre, the bright one stepping
/// round once a second. It asks for frames only while shown and spinning; it keeps turning
/// under Reduce Motion, since it moves nothing across the screen.
class Spinner : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr int spokes = 12;
    static constexpr double turnsPerSecond = 1;

    explicit Spinner(const ViewEnvironment& environment, double side = 14,
                     QWidget* parent = nullptr);

    void setSpinning(bool spinning);
    bool isSpinning() const { return spinning_; }
    /// Whether it is drawing frames now.
    bool isTicking() const { return frames_.isActive(); }
    /// The spoke drawn brightest now.
    int leadingSpoke() const { return leading_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    double side_;
    bool spinning_ = true;
    int leading_ = 0;
    FrameSubscription frames_;
};

} // namespace larkvale
