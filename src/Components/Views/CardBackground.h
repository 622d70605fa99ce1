#pragma once

#include "Components/Views/ComponentWidget.h"

#include <QPainter>
#include <QRectF>

namespace larkvale {

/// The card look: content on a subtle rounded fill with a border one device pixel wide
/// over it. It adds no padding and does not clip its content.
class CardBackground : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double defaultCornerRadius = 14;

    explicit CardBackground(const ViewEnvironment& environment, QWidget* parent = nullptr);

    /// Puts `content` on the card, filling it (the previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    /// The fill behind the content, over `rect`.
    static void paintFill(QPainter& painter, const QRectF& rect, double cornerRadius,
                          const Theme& theme);
    /// The border, inside the edge of `rect`, one device pixel of the painted surface wide.
    static void paintBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                            const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Border;

    double cornerRadius_ = defaultCornerRadius;
    QWidget* content_ = nullptr;
    Border* border_ = nullptr;
};

} // namespace larkvale
