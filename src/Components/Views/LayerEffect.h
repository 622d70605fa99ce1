#pragma once

#include <QGraphicsEffect>
#include <QPainter>
#include <QRectF>

namespace larkvale {

/// A graphics effect that draws its widget (and the widget's children) into a layer at
/// device resolution, changes the layer, and draws that: the shimmer and the reveal.
/// Effects apply to widgets inside a window, as a page's components are.
class LayerEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    using QGraphicsEffect::QGraphicsEffect;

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
