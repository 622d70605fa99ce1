#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <array>
#include <functional>
#include <optional>

namespace larkvale {

/// Device pixels per point of the surface being painted (2 on a 2x display).
double displayScale(const QPainter& painter);

/// Fills `rect` (aligned to device pixels, no antialiasing) in bands of fewer rows than
/// the raster engine hands to its thread pool: waking those threads costs more than the
/// fill of a bar or a strip, and much more on a busy machine.
void fillInBands(QPainter& painter, const QRectF& rect, const QBrush& brush);

/// A rounded rectangle whose corners ease into the straight edges (continuous curvature)
/// instead of meeting them at a circle's quarter. A radius of 0 gives square corners; the
/// radius is held to half the shorter side.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

/// A border one device pixel wide inside the edge of the rounded `rect` (radius `cornerRadius`,
/// continuous corners): the same crisp line at every display scale.
void paintHairlineBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                         const QColor& color);

/// The keyboard-focus ring: `accent` inside the edge of `shape`, `width` points wide. Inside,
/// because a widget cannot draw beyond its own rectangle.
void paintFocusRingInside(QPainter& painter, const QPainterPath& shape, const QColor& accent,
                          double width = 2);

/// A soft shadow of `shape`: an image covering `bounds` (in the painter's points, at
/// `scale` device pixels per point) with the shape in `color`, blurred by about `radius`
/// points. Draw it at bounds.topLeft(), moved by the shadow's offset.
QImage softShadow(const QPainterPath& shape, const QRectF& bounds, const QColor& color,
                  double radius, double scale);

/// An offscreen layer at device resolution for drawing that a plain clip cannot give: an
/// antialiased mask, an alpha gradient over content, a highlight only where content is
/// opaque. Draw into painter() in the target's own coordinates, then composite().
class PaintLayer {
public:
    PaintLayer(QPainter& target, const QRectF& bounds);
    PaintLayer(const PaintLayer&) = delete;
    PaintLayer& operator=(const PaintLayer&) = delete;
    ~PaintLayer();

    QPainter& painter() { return painter_; }

    /// Keeps what was drawn only inside `shape`, with antialiased edges.
    void maskWith(const QPainterPath& shape);
    /// Keeps what was drawn in proportion to the alpha of `brush` (a gradient, say) laid
    /// over the whole layer, in the target's coordinates.
    void maskWith(const QBrush& brush);

    /// Draws the layer into the target, pixel for pixel. Once.
    void composite();

private:
    QPainter& target_;
    QRect deviceRect_;
    QImage image_;
    QPainter painter_;
    bool composited_ = false;
};

/// Whether text in `font` that a widget draws comes out smoothed by subpixel: the desktop
/// asks for it (fontconfig's or Xft's rgba) and the font does not turn it off. Such glyphs
/// blend each colour channel with what lies beneath them; drawn into an image of their own
/// they come out grey.
bool smoothsBySubpixel(const QFont& font);

/// Pixels a widget drew, kept for its next paints while what they show stays the same: a
/// row that moves or is uncovered copies them instead of drawing its glyphs and shapes again.
/// Copying gives what drawing gives wherever the painter maps points to whole device pixels
/// at one scale; elsewhere it draws every time. Text smoothed by subpixel blends each colour
/// channel with what lies beneath it: such pixels are kept with what lay beneath them, and
/// copied only where that lies there still.
class PixelCache {
public:
    /// What the pixels show, in numbers: colours, places, sizes.
    using Key = std::array<double, 6>;

    /// Paints what `draw` paints inside `bounds` (the painter's points), drawing it again
    /// only when `key`, `bounds` or the device's scale changed. `draw` sets the state it
    /// needs and writes its text in `font`.
    void paint(QPainter& painter, const QRectF& bounds, const Key& key, const QFont& font,
               const std::function<void(QPainter&)>& draw);
    void clear();

private:
    // Whether the pixels kept with what lay beneath still fit; if not, draws in place and
    // keeps the result.
    bool keptBeneathIsStill(QPainter& painter, const std::function<void(QPainter&)>& draw);
    void keepBeneath(const QImage& canvas, const QRect& onCanvas);
    bool sameBeneath(const QImage& canvas, const QRect& onCanvas) const;

    Key key_{};
    QRectF bounds_;
    double scale_ = 0;
    // `bounds` in device pixels, from the widget's origin.
    QRect pixels_;
    QImage image_;
    // The last font asked about, and whether the desktop smooths it by subpixel.
    std::optional<QFont> judgedFont_;
    bool subpixel_ = false;
    // Whether image_ holds what lay beneath too: beneath_, or where that was one colour, a
    // null image and beneathColour_.
    bool withBeneath_ = false;
    QImage beneath_;
    QRgb beneathColour_ = 0;
};

} // namespace larkvale
