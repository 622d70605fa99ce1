#pragma once

#include "Components/LeadingReveal.h"
#include "Components/Views/LayerEffect.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRectF>
#include <functional>

namespace larkvale {

class PaintLayer;

/// Painting of the leading reveal's mask.
namespace Reveal {

/// The mask over `contentRect` at `progress`: opaque from the leading edge, fading to clear
/// across the feather.
QLinearGradient mask(const QRectF& contentRect, double progress);

/// Paints `content` uncovered to `progress`.
void paintRevealed(QPainter& painter, const QRectF& contentRect, double progress,
                   const std::function<void(QPainter&)>& content);

} // namespace Reveal

/// Uncovers a widget (and its children) from its leading edge, as LeadingReveal decides.
/// The widget counts as appearing when it is first shown.
class LeadingRevealEffect : public LayerEffect {
    Q_OBJECT

public:
    /// Installs itself on `target`.
    LeadingRevealEffect(const ViewEnvironment& environment, QWidget& target, bool pending,
                        Seconds duration, Seconds delay = Seconds(0));

    LeadingReveal& reveal() { return reveal_; }
    void setPending(bool pending) { reveal_.setPending(pending); }

protected:
    Look look() const override;
    void changeLayer(QPainter& layer, const QRectF& content) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LeadingReveal reveal_;
};

} // namespace larkvale
