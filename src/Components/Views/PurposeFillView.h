#pragma once

#include "Components/PurposeFill.h"
#include "Components/Views/ComponentWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace larkvale {

/// Fills its frame with a purpose fill: a flat purpose or activity colour, or the hatch
/// for unclear time. No size of its own and no rounding: callers frame and clip it.
class PurposeFillView : public ComponentWidget {
    Q_OBJECT

public:
    PurposeFillView(const ViewEnvironment& environment, PurposeFill fill,
                    QWidget* parent = nullptr);

    PurposeFill fill() const { return fill_; }
    void setFill(PurposeFill fill);

    /// Paints `fill` over `rect` in `theme`.
    static void paint(QPainter& painter, const QRectF& rect, const PurposeFill& fill,
                      const Theme& theme);
    /// Paints `fill` inside `shape` (a capsule, a disc), with antialiased edges.
    static void paint(QPainter& painter, const QPainterPath& shape, const PurposeFill& fill,
                      const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PurposeFill fill_;
};

/// A round swatch of a purpose fill; an unclear one gets a faint ring so that its hatch
/// reads as a disc. Legend chips use a diameter of 8.
class PurposeDot : public ComponentWidget {
    Q_OBJECT

public:
    PurposeDot(const ViewEnvironment& environment, PurposeFill fill, double diameter,
               QWidget* parent = nullptr);

    void setFill(PurposeFill fill);
    void setDiameter(double diameter);

    QSize sizeHint() const override;

    /// Paints the swatch filling `rect` (a square).
    static void paint(QPainter& painter, const QRectF& rect, const PurposeFill& fill,
                      const Theme& theme);

    static constexpr double ringOpacity = 0.6;
    static constexpr double ringWidth = 0.75;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PurposeFill fill_;
    double diameter_;
};

} // namespace larkvale
