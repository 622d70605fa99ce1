#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// A rounded square in the brand gradient (amber to orange, top left to bottom right)
/// carrying a white symbol, with a faint sheen along its edge and a soft orange shadow
/// below it. Decoration: hidden from assistive technologies.
class GradientIconBadge : public ComponentWidget {
    Q_OBJECT

public:
    GradientIconBadge(const ViewEnvironment& environment, const QString& systemImage,
                      double size = 40, QWidget* parent = nullptr);

    double badgeSize() const { return size_; }
    void setSystemImage(const QString& name);

    /// The badge without its shadow, filling `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const QString& systemImage,
                      const Theme& theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
    double size_;
};

} // namespace larkvale
