#pragma once

#include "Components/AnimatedValue.h"
#include "Components/ToastCenter.h"
#include "Components/Views/ComponentWidget.h"

#include <QImage>

namespace larkvale {

/// Shows the toast center's message over the window content: a capsule at the bottom
/// centre, 20 points above the edge, sliding up and fading in, and down and out when the
/// message goes. A child of the content kept above its siblings, and only as large as the
/// capsule and its shadow: without a message it is hidden and takes no clicks.
class ToastOverlay : public ComponentWidget {
    Q_OBJECT

public:
    /// Laid over `content`, which it follows as it resizes.
    ToastOverlay(const ViewEnvironment& environment, const ToastCenter& center, QWidget& content);

    /// The text on the capsule (kept while a leaving toast slides out).
    QString shownText() const { return shown_; }
    /// Where the capsule rests in the content, in the content's coordinates.
    QRectF restingCapsule() const;
    /// 0 hidden below the edge, 1 at rest.
    double presence() const { return presence_.value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(const std::optional<std::string>& message);
    void place();
    QFont textFont() const;
    QString fittedText() const;

    QWidget& content_;
    QString shown_;
    AnimatedValue presence_;
    Connection messageChange_;
    QImage shadow_;
    QSize shadowFor_;
    double shadowScale_ = 0;
};

} // namespace larkvale
