#pragma once

#include "Components/HatchGeometry.h"
#include "Components/Palette.h"
#include "Components/Views/ComponentWidget.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace larkvale {

/// The hatch of unclear time as a widget that fills its frame, and the routine that paints
/// it into any painter (the day ribbon hatches its segments with it). Decoration: hidden
/// from accessibility.
class HatchPattern : public ComponentWidget {
    Q_OBJECT

public:
    explicit HatchPattern(const ViewEnvironment& environment, QWidget* parent = nullptr);

    void setColor(const ColorToken& color);
    void setSpacing(double spacing);
    void setLineWidth(double lineWidth);

    /// Paints the hatch within `rect`: the colour at 0.14 under lines at 0.5, lower ends on
    /// the spacing grid of the painter's x origin, so rectangles with the same bottom edge
    /// painted in one painter continue each other's lines. An empty rectangle paints
    /// nothing. The painter's clip is left as it was.
    static void draw(QPainter& painter, const QRectF& rect, const QColor& color,
                     double spacing = HatchGeometry::defaultSpacing,
                     double lineWidth = HatchGeometry::defaultLineWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorToken color_ = Palette::unclear;
    double spacing_ = HatchGeometry::defaultSpacing;
    double lineWidth_ = HatchGeometry::defaultLineWidth;
};

} // namespace larkvale
