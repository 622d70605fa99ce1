#include "Components/Views/SearchField.h"

#include "Components/ControlTexts.h"
#include "Components/SystemColor.h"
#include "Components/Views/ControlMetrics.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextEntryStyle.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace larkvale {

namespace {

constexpr double symbolSide = 13;
// One height and corner with the filter bar's toggles and menus beside it.
constexpr ControlMetrics searchMetrics = ControlMetrics::of(ControlSize::small);

} // namespace

SearchField::SearchField(const ViewEnvironment& environment, Binding<std::string> text,
                         const QString& prompt, QWidget* parent)
    : ComponentWidget(environment, parent), text_(std::move(text)),
      magnifier_(new SymbolView(environment, QStringLiteral("magnifyingglass"), symbolSide)),
      field_(new QLineEdit), clear_(new IconButton(environment, QStringLiteral("xmark.circle.fill"),
                                                   qText(ControlTexts::clearTooltip))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(6);
    magnifier_->setColor(TextStyles::secondary);
    layout->addWidget(magnifier_, 0, Qt::AlignVCenter);
    layout->addWidget(field_, 1, Qt::AlignVCenter);
    layout->addWidget(clear_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(searchMetrics.height));

    field_->setFrame(false);
    field_->setPlaceholderText(prompt);
    field_->setAccessibleName(prompt);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->installEventFilter(this);

    // The tooltip says what the click does, the name what the button is for.
    clear_->setToolTip(qText(ControlTexts::clearTooltip));
    clear_->setAccessibleName(qText(ControlTexts::clearAccessibleName));
    clear_->setSymbolSide(symbolSide);
    clear_->setHitTarget(symbolSide + 3);
    clear_->setFocusPolicy(Qt::NoFocus);
    clear_->setAction([this] {
        // Cleared here too: an owner that announces nothing still sees the field empty.
        field_->clear();
        text_.set({});
        field_->setFocus(Qt::OtherFocusReason);
    });

    binding_ = bindText(*field_, text_);
    clear_->setVisible(!field_->text().isEmpty());
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& value) { clear_->setVisible(!value.isEmpty()); });
    restyle();
}

QSize SearchField::sizeHint() const {
    const QSize natural = ComponentWidget::sizeHint();
    return {std::max(natural.width(), 180), static_cast<int>(searchMetrics.height)};
}

void SearchField::restyle() {
    styleTextEntry(*field_, theme());
}

void SearchField::environmentChanged(const EnvironmentValues& values) {
    restyle();
    ComponentWidget::environmentChanged(values);
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return ComponentWidget::eventFilter(watched, event);
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = continuousRoundedRect(box, searchMetrics.cornerRadius);
    painter.fillPath(shape, color(ColorToken::named(SystemColor::quaternary)));
    if (field_->hasFocus()) {
        paintFocusRingInside(painter, shape, toQColor(theme().accent), 2);
    }
}

} // namespace larkvale
