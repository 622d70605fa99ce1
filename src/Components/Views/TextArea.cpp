#include "Components/Views/TextArea.h"

#include "Components/SystemColor.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextEntryStyle.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr double areaCornerRadius = 6;
constexpr int padding = 6;

} // namespace

TextArea::TextArea(const ViewEnvironment& environment, Binding<std::string> text,
                   const QString& prompt, QWidget* parent)
    : ComponentWidget(environment, parent), editor_(new QPlainTextEdit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(editor_);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setPlaceholderText(prompt);
    editor_->setAccessibleName(prompt);
    editor_->setTabChangesFocus(true);
    // Scroll bars only when the text overflows; the editor's own background stays clear.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    editor_->installEventFilter(this);
    setMinimumHeight(static_cast<int>(minimumHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    binding_ = bindText(*editor_, text);
    restyle();
}

QSize TextArea::sizeHint() const {
    return {320, static_cast<int>(minimumHeight)};
}

QSize TextArea::minimumSizeHint() const {
    return {80, static_cast<int>(minimumHeight)};
}

void TextArea::restyle() {
    styleTextEntry(*editor_, theme());
}

void TextArea::environmentChanged(const EnvironmentValues& values) {
    restyle();
    ComponentWidget::environmentChanged(values);
}

bool TextArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return ComponentWidget::eventFilter(watched, event);
}

void TextArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = continuousRoundedRect(box, areaCornerRadius);
    painter.fillPath(shape, color(ColorToken::named(SystemColor::textBackground)));
    paintHairlineBorder(painter, box, areaCornerRadius,
                        color(ColorToken::named(SystemColor::separator)));
    if (editor_->hasFocus()) {
        paintFocusRingInside(painter, shape, toQColor(theme().accent), 2);
    }
}

} // namespace larkvale
