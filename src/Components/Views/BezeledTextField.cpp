#include "Components/Views/BezeledTextField.h"

#include "Components/SystemColor.h"
#include "Components/Views/ControlMetrics.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextEntryStyle.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

constexpr double fieldCornerRadius = 5;
constexpr int textInset = 6;

} // namespace

BezeledTextField::BezeledTextField(const ViewEnvironment& environment, QWidget* parent)
    : QLineEdit(parent), environment_(environment),
      environmentChange_(environment.changed().connect([this](const EnvironmentValues&) {
          restyle();
          update();
      })) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(textInset, 0, textInset, 0);
    installEventFilter(this);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (onSubmit_) {
            onSubmit_();
        }
    });
    restyle();
}

QSize BezeledTextField::sizeHint() const {
    const QSize natural = QLineEdit::sizeHint();
    return {natural.width(), static_cast<int>(ControlMetrics::of(ControlSize::regular).height) - 2};
}

QSize BezeledTextField::minimumSizeHint() const {
    return {2 * textInset + 8, sizeHint().height()};
}

bool BezeledTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            onEndEditing_) {
            onEndEditing_();
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void BezeledTextField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme theme = environment_.theme();
        const QRectF box(rect());
        const QPainterPath shape = continuousRoundedRect(box, fieldCornerRadius);
        painter.fillPath(shape, toQColor(ColorToken::named(SystemColor::textBackground), theme));
        const bool dark = theme.appearance == Appearance::dark;
        paintHairlineBorder(painter, box, fieldCornerRadius,
                            dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 52));
        if (hasFocus()) {
            paintFocusRingInside(painter, shape, toQColor(theme.accent), 2);
        }
    }
    QLineEdit::paintEvent(event);
}

void BezeledTextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (!restyling_ && (event->type() == QEvent::ApplicationFontChange ||
                        event->type() == QEvent::PaletteChange)) {
        restyle();
    }
}

void BezeledTextField::restyle() {
    restyling_ = true;
    // The bezel is painted here: the line edit's own base stays clear.
    styleTextEntry(*this, environment_.theme());
    restyling_ = false;
}

} // namespace larkvale
