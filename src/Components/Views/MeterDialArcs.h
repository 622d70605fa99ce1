#pragma once

#include "Components/MeterDial.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <optional>

namespace larkvale {

/// A gauge's two arcs: the fill in its meter colour's conical gradient and the neutral
/// track, both round-capped.
struct MeterDialArcs {
    QPointF centre;
    std::optional<MeterDial::Sixteenths> fill;
    std::optional<MeterDial::Sixteenths> track;
    /// The meter colour the gradient's opacities apply to.
    QColor fillColor;
    QColor trackColor;

    static MeterDialArcs of(QPointF centre, double score, QColor fillColor, QColor trackColor);

    /// Blended from cached pixels where the painter allows (see `blend`), else stroked.
    void paint(QPainter& painter) const;
    /// As antialiased strokes through the painter: right on any painter, but Qt's raster
    /// engine hands each stroke of this size to its thread pool, which costs milliseconds
    /// per frame on a busy machine.
    void stroke(QPainter& painter) const;
    /// As one image whose coverage comes from per-pixel geometry and gradient cached for the
    /// device scale, the centre's sub-pixel position and the colours. Only on a raster
    /// painter at a plain scale in source-over; false (nothing painted) elsewhere.
    bool blend(QPainter& painter) const;
    /// Lets go of the calling thread's cached pixels, made again at its next blend: for when
    /// no gauge is on screen for a long while.
    static void releaseCachedPixels();
};

} // namespace larkvale
