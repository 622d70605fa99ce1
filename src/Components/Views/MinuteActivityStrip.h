#pragma once

#include "Components/MinuteActivity.h"
#include "Components/Views/ComponentWidget.h"

#include <QPainter>
#include <vector>

namespace larkvale {

/// A tiny bar chart of a session's minutes: one faint track per minute with the activity
/// blue rising by the minute's input share. Its size follows the number of minutes (6
/// points a minute, at most 120 wide, 12 high); one accessibility element, "Activity over N
/// minutes".
class MinuteActivityStrip : public ComponentWidget {
    Q_OBJECT

public:
    explicit MinuteActivityStrip(const ViewEnvironment& environment,
                                 std::vector<MinuteActivity> minutes = {},
                                 QWidget* parent = nullptr);

    /// Redraws only when the minutes differ.
    void setMinutes(std::vector<MinuteActivity> minutes);
    const std::vector<MinuteActivity>& minutes() const { return minutes_; }

    QSize sizeHint() const override;

    /// Paints `minutes` across `rect`.
    static void paint(QPainter& painter, const QRectF& rect,
                      const std::vector<MinuteActivity>& minutes, const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::vector<MinuteActivity> minutes_;
};

} // namespace larkvale
