#include "Components/Views/ToastOverlay.h"

#include "Components/SystemColor.h"
#include "Components/ToastLayout.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QChildEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

// Room around the capsule for its shadow.
constexpr double shadowMargin = 12;
// The longest a message line may run before "…", short of the content's edges.
constexpr double sideRoom = 40;

const Animation slide{TimingCurve::easeInOut(), Seconds(ToastLayout::animationSeconds)};

} // namespace

ToastOverlay::ToastOverlay(const ViewEnvironment& environment, const ToastCenter& center,
                           QWidget& content)
    : ComponentWidget(environment, &content), content_(content),
      presence_(environment, MotionKind::toastSlide, [this] { place(); }) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    content_.installEventFilter(this);
    hide();
    messageChange_ = center.message().changed.connect(
        [this](const std::optional<std::string>& message) { follow(message); });
    follow(center.message().value());
}

void ToastOverlay::follow(const std::optional<std::string>& message) {
    if (message) {
        shown_ = QString::fromStdString(*message);
        setAccessibleName(shown_);
        raise();
        show();
        presence_.animate(1, slide);
    } else {
        presence_.animate(0, slide);
    }
    place();
}

QFont ToastOverlay::textFont() const {
    return TextFonts::font(TextStyle::font(FontRole::callout));
}

QString ToastOverlay::fittedText() const {
    const double room =
        std::max(40.0, content_.width() - 2 * (sideRoom + ToastLayout::horizontalPadding));
    return QFontMetricsF(textFont()).elidedText(shown_, Qt::ElideRight, room);
}

QRectF ToastOverlay::restingCapsule() const {
    const QFontMetricsF metrics(textFont());
    const QString text = fittedText();
    const Rect capsule = ToastLayout::capsule(content_.width(), content_.height(),
                                              std::ceil(metrics.horizontalAdvance(text)),
                                              std::ceil(metrics.height()));
    return {capsule.x, capsule.y, capsule.width, capsule.height};
}

void ToastOverlay::place() {
    const double presence = presence_.value();
    if (presence <= 0 && !presence_.isAnimating()) {
        hide();
        return;
    }
    const QRectF capsule = restingCapsule();
    // Below the edge at 0, at rest at 1.
    const double travel = ToastLayout::bottomMargin + capsule.height() + shadowMargin;
    const QRectF at = capsule.translated(0, (1 - presence) * travel);
    setGeometry(
        at.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin).toAlignedRect());
    update();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &content_) {
        if (event->type() == QEvent::Resize && isVisible()) {
            place();
        } else if (event->type() == QEvent::ChildAdded &&
                   static_cast<QChildEvent*>(event)->child() != this) {
            // Content added later still lies under the toast.
            raise();
        }
    }
    return ComponentWidget::eventFilter(watched, event);
}

void ToastOverlay::changeEvent(QEvent* event) {
    ComponentWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange && isVisible()) {
        place();
    }
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(presence_.value(), 0.0, 1.0));
    // The capsule in this widget's coordinates: the rest position moved as placed.
    const QRectF capsule(shadowMargin, shadowMargin, width() - 2 * shadowMargin,
                         height() - 2 * shadowMargin);
    const QPainterPath shape = continuousRoundedRect(capsule, capsule.height() / 2);
    const double scale = displayScale(painter);
    if (shadow_.isNull() || shadowFor_ != size() || shadowScale_ != scale) {
        shadow_ =
            softShadow(shape, QRectF(rect()), QColor(0, 0, 0), ToastLayout::shadowRadius, scale);
        shadowFor_ = size();
        shadowScale_ = scale;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * ToastLayout::shadowOpacity);
    painter.drawImage(QPointF(0, ToastLayout::shadowOffsetY), shadow_);
    painter.restore();

    // A stand-in for a blurred material: the window's colour, nearly opaque, and a hairline.
    const bool dark = theme().appearance == Appearance::dark;
    // Raised clear of the cards under it: lighter than any of them in dark, and edged.
    painter.fillPath(shape, dark ? QColor(70, 70, 76, 245) : QColor(255, 255, 255, 245));
    paintHairlineBorder(painter, capsule, capsule.height() / 2,
                        dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 46));
    painter.setFont(textFont());
    painter.setPen(color(ColorToken::named(SystemColor::primary)));
    painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, fittedText());
}

} // namespace larkvale
