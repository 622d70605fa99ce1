#include "Components/Views/SegmentedControl.h"

#include "Components/SystemColor.h"
#include "Components/Views/ControlMetrics.h"
#include "Components/Views/KitButton.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

constexpr double trackInset = 2;
constexpr double segmentPadding = 10;

ControlMetrics segmentMetrics() {
    return ControlMetrics::of(ControlSize::small);
}

} // namespace

/// One segment: its label, raised on a pill while chosen.
class SegmentedControl::Segment final : public KitButton {
public:
    Segment(const ViewEnvironment& environment, const QString& label, SegmentedControl& owner)
        : KitButton(environment, &owner) {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setFont(TextFonts::font(segmentMetrics().font));
    }

    double naturalWidth() const {
        return std::ceil(QFontMetricsF(font()).horizontalAdvance(text()) + 2 * segmentPadding);
    }

protected:
    void nextCheckState() override {
        // Choosing is the control's business: a chosen segment stays chosen.
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = theme().appearance == Appearance::dark;
        const QRectF pill(rect());
        const double radius = segmentMetrics().cornerRadius - trackInset + 1;
        if (isChecked()) {
            const QPainterPath shape = continuousRoundedRect(pill, radius);
            // A soft shadow under the raised pill.
            painter.fillPath(continuousRoundedRect(pill.translated(0, 0.5), radius),
                             QColor(0, 0, 0, dark ? 60 : 30));
            painter.fillPath(shape, dark ? QColor(98, 98, 104) : QColor(255, 255, 255));
        } else if (isHovered()) {
            painter.fillPath(continuousRoundedRect(pill, radius),
                             color(ColorToken::named(SystemColor::primary).withOpacity(0.05)));
        }
        painter.setFont(font());
        QColor tint = color(ColorToken::named(SystemColor::primary));
        if (!isChecked()) {
            tint = withOpacity(tint, 0.8);
        }
        painter.setPen(tint);
        painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

SegmentedControl::SegmentedControl(const ViewEnvironment& environment, const QString& title,
                                   QWidget* parent)
    : ComponentWidget(environment, parent) {
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setSegments(const QStringList& labels, int chosen) {
    if (labels != labels_) {
        labels_ = labels;
        for (auto* segment : segments_) {
            delete segment;
        }
        segments_.clear();
        for (int i = 0; i < labels.size(); ++i) {
            auto* segment = new Segment(environment(), labels[i], *this);
            segment->setAction([this, i] { choose(i); });
            segment->show();
            segments_.push_back(segment);
        }
        chosen_ = -2;
        updateGeometry();
        placeSegments();
    }
    setChosen(chosen);
}

void SegmentedControl::setChosen(int index) {
    if (index < -1 || index >= count()) {
        index = -1;
    }
    if (index == chosen_) {
        return;
    }
    chosen_ = index;
    for (int i = 0; i < count(); ++i) {
        segments_[static_cast<std::size_t>(i)]->setChecked(i == index);
    }
    update();
}

KitButton& SegmentedControl::segment(int index) const {
    return *segments_.at(static_cast<std::size_t>(index));
}

void SegmentedControl::choose(int index) {
    setChosen(index);
    if (onChoose_) {
        onChoose_(index);
    }
}

QSize SegmentedControl::sizeHint() const {
    double width = 2 * trackInset;
    for (const auto* segment : segments_) {
        width += segment->naturalWidth();
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(segmentMetrics().height)};
}

void SegmentedControl::placeSegments() {
    double x = trackInset;
    for (auto* segment : segments_) {
        const double w = segment->naturalWidth();
        segment->setGeometry(QRectF(x, trackInset, w, height() - 2 * trackInset).toRect());
        x += w;
    }
}

void SegmentedControl::resizeEvent(QResizeEvent* event) {
    ComponentWidget::resizeEvent(event);
    placeSegments();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = theme().appearance == Appearance::dark;
    const QRectF track(rect());
    const QPainterPath shape = continuousRoundedRect(track, segmentMetrics().cornerRadius);
    painter.fillPath(shape, dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 14));
    if (keyboardFocus_ && hasFocus()) {
        paintFocusRingInside(painter, shape, toQColor(theme().accent), 1.5);
    }
    // Hairlines between neighbours that are both unchosen.
    const double line = 1 / displayScale(painter);
    for (int i = 1; i < count(); ++i) {
        if (i == chosen_ || i - 1 == chosen_) {
            continue;
        }
        const double x = segments_[static_cast<std::size_t>(i)]->geometry().left();
        painter.fillRect(QRectF(x - line / 2, track.top() + 5, line, track.height() - 10),
                         color(ColorToken::named(SystemColor::separator)));
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    if (count() > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int next = std::clamp(chosen_ < 0 ? 0 : chosen_ + step, 0, count() - 1);
        if (next != chosen_) {
            choose(next);
        }
        return;
    }
    ComponentWidget::keyPressEvent(event);
}

void SegmentedControl::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    ComponentWidget::focusInEvent(event);
    update();
}

void SegmentedControl::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    ComponentWidget::focusOutEvent(event);
    update();
}

} // namespace larkvale
