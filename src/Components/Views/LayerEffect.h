#pragma once

#include <QGraphicsEffect>
#include <QPainter>
#include <QRectF>

namespace larkvale {

/// A graphics effect that draws its widget through the widget's pixmap at device resolution:
/// drawSource() on a painter other than the window's (QWidget::render into an image) adds the
/// widget's offset twice.
class PixmapEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

protected:
    /// The widget drawn at device resolution, with where it goes in device pixels; null when
    /// the widget has no area yet (laid out later, or collapsed), for which Qt would only warn
    /// about an inactive painter.
    QPixmap devicePixmap(QPoint& offset) const;
};

/// A graphics effect that draws its widget (and the widget's children) into a layer at
/// device resolution, changes the layer, and draws that: the shimmer and the reveal.
/// Effects apply to widgets inside a window, as a page's components are.
class LayerEffect : public PixmapEffect {
    Q_OBJECT

public:
    using PixmapEffect::PixmapEffect;

protected:
    enum class Look {
        /// The widget as it is.
        unchanged,
        /// Nothing at all.
        hidden,
        /// The widget, changed by changeLayer().
        changed,
    };

    virtual Look look() const = 0;
    /// Changes the layer, which holds the widget drawn over `content` (its own rectangle, in
    /// points).
    virtual void changeLayer(QPainter& layer, const QRectF& content) = 0;

    void draw(QPainter* painter) final;
};

} // namespace larkvale
