#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// The decorative backdrop of the first-run preview: three soft amber and orange glows at
/// the top, drawn together at 0.3 opacity. 420 points tall, as wide as it is given; takes no
/// clicks and is hidden from assistive technologies.
class AuroraBackground : public ComponentWidget {
    Q_OBJECT

public:
    explicit AuroraBackground(const ViewEnvironment& environment, QWidget* parent = nullptr);

    /// The glows over `rect` (as wide as the backdrop), clipped to it.
    static void paint(QPainter& painter, const QRectF& rect, const Theme& theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace larkvale
