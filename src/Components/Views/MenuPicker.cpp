#include "Components/Views/MenuPicker.h"

#include "Components/SystemColor.h"
#include "Components/Views/ControlMetrics.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"
#include "Components/Views/TextLabel.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

constexpr double chevronArea = 16;

} // namespace

PopUpButton::PopUpButton(const ViewEnvironment& environment, QWidget* parent)
    : QComboBox(parent), environment_(environment),
      environmentChange_(
          environment.changed().connect([this](const EnvironmentValues&) { update(); })) {
    setFont(TextFonts::font(ControlMetrics::of(ControlSize::small).font));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QSize PopUpButton::sizeHint() const {
    const auto metrics = ControlMetrics::of(ControlSize::small);
    const QFontMetricsF text(font());
    double widest = 0;
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, text.horizontalAdvance(itemText(i)));
    }
    return {static_cast<int>(std::ceil(widest + metrics.horizontalPadding + chevronArea + 4)),
            static_cast<int>(metrics.height)};
}

void PopUpButton::paintEvent(QPaintEvent*) {
    const auto metrics = ControlMetrics::of(ControlSize::small);
    const Theme theme = environment_.theme();
    const bool dark = theme.appearance == Appearance::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = continuousRoundedRect(box, metrics.cornerRadius);
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    painter.fillPath(shape, dark ? QColor(255, 255, 255, underMouse() ? 48 : 36)
                                 : QColor(underMouse() ? 250 : 255, underMouse() ? 250 : 255,
                                          underMouse() ? 252 : 255));
    paintHairlineBorder(painter, box, metrics.cornerRadius,
                        dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 46));
    if (keyboardFocus_ && hasFocus()) {
        paintFocusRingInside(painter, shape, toQColor(theme.accent), 1.5);
    }

    const QColor primary = toQColor(ColorToken::named(SystemColor::primary), theme);
    painter.setFont(font());
    painter.setPen(primary);
    const QRectF textArea = box.adjusted(metrics.horizontalPadding, 0, -chevronArea, 0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     currentText());

    // Up and down chevrons: the sign of a pop-up menu.
    const double cx = box.right() - chevronArea / 2 - 1;
    const double cy = box.center().y();
    QPen pen(primary, 1.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath chevrons;
    chevrons.moveTo(cx - 2.6, cy - 1.6);
    chevrons.lineTo(cx, cy - 4.2);
    chevrons.lineTo(cx + 2.6, cy - 1.6);
    chevrons.moveTo(cx - 2.6, cy + 1.6);
    chevrons.lineTo(cx, cy + 4.2);
    chevrons.lineTo(cx + 2.6, cy + 1.6);
    painter.drawPath(chevrons);
}

void PopUpButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QComboBox::focusInEvent(event);
}

void PopUpButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    QComboBox::focusOutEvent(event);
}

MenuPicker::MenuPicker(const ViewEnvironment& environment, const QString& title, QWidget* parent)
    : ComponentWidget(environment, parent),
      title_(new TextLabel(environment, TextStyles::secondaryCaption, title)),
      menu_(new PopUpButton(environment)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title_, 0, Qt::AlignVCenter);
    layout->addWidget(menu_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    menu_->setAccessibleName(title);
    // Screen readers here name a pop-up by its current item and take the title from the
    // label relation.
    title_->setBuddy(menu_);
    // Only the user's choice writes the selection; showing the owner's value does not.
    connect(menu_, &QComboBox::activated, this, [this](int index) {
        if (choose_ && index >= 0) {
            choose_(index);
        }
    });
}

QString MenuPicker::title() const {
    return title_->text();
}

void MenuPicker::setItems(const QStringList& labels, int chosen, std::function<void(int)> choose,
                          Connection observation) {
    choose_ = std::move(choose);
    observation_ = std::move(observation);
    menu_->clear();
    menu_->addItems(labels);
    showChosen(chosen);
    menu_->updateGeometry();
}

void MenuPicker::showChosen(int index) {
    if (menu_->currentIndex() != index) {
        menu_->setCurrentIndex(index);
    }
}

} // namespace larkvale
