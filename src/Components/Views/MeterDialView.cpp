#include "Components/Views/MeterDialView.h"

#include "Components/Contrast.h"
#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/MeterDialArcs.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <cmath>

namespace larkvale {

namespace {

constexpr ColorToken trackColor = ColorToken::named(SystemColor::tertiary);
constexpr ColorToken labelBaseColor = ColorToken::named(SystemColor::gray);

struct LabelMetrics {
    double symbolSide = 0;
    double titleWidth = 0;
    double width = 0;
    double height = 0;
};

LabelMetrics labelMetrics(const MeterDial::Model& model) {
    const QFontMetricsF metrics(TextFonts::font(MeterDialView::titleStyle));
    LabelMetrics result;
    result.titleWidth = metrics.horizontalAdvance(qText(model.title));
    result.height = metrics.height();
    if (model.systemImage) {
        result.symbolSide = Symbols::sideForFont(metrics.height() * 0.8);
        result.height = std::max(result.height, result.symbolSide);
    }
    result.width =
        result.titleWidth + (model.systemImage ? result.symbolSide + MeterDial::iconSpacing : 0);
    return result;
}

// Icon and title, once in `color`.
void paintLabel(QPainter& painter, const QRectF& area, const MeterDial::Model& model,
                const LabelMetrics& metrics, const QColor& color) {
    double x = area.center().x() - metrics.width / 2;
    const double middle = area.top() + metrics.height / 2;
    if (model.systemImage) {
        Symbols::paint(
            painter,
            QRectF(x, middle - metrics.symbolSide / 2, metrics.symbolSide, metrics.symbolSide),
            qText(*model.systemImage), color);
        x += metrics.symbolSide + MeterDial::iconSpacing;
    }
    painter.setPen(color);
    painter.drawText(QRectF(x, area.top(), metrics.titleWidth + 1, metrics.height),
                     Qt::AlignLeft | Qt::AlignVCenter, qText(model.title));
}

} // namespace

MeterDialView::MeterDialView(const ViewEnvironment& environment, MeterDial::Model model,
                             QWidget* parent, DisplayLocale locale)
    : ComponentWidget(environment, parent), locale_(std::move(locale)),
      score_(environment, MotionKind::dialSweep, [this] { update(); }) {
    setModel(std::move(model));
}

void MeterDialView::setModel(MeterDial::Model model) {
    const double score = model.score;
    const bool relabelled = !model_.hasValue() || model_->title != model.title ||
                            model_->systemImage != model.systemImage;
    switch (model_.set(std::move(model))) {
    case ValueChange::unchanged:
        return;
    case ValueChange::first:
        score_.jump(MeterDial::drawnScore(score));
        break;
    case ValueChange::changed:
        score_.animate(MeterDial::drawnScore(score), MeterDial::scoreAnimation);
        break;
    }
    Accessibility::combine(*this, qText(MeterDial::accessibilityLabel(model_.get(), locale_)));
    if (relabelled) {
        updateGeometry();
    }
    update();
}

QSize MeterDialView::sizeHint() const {
    const auto label = labelMetrics(model_.get());
    return QSize(
        static_cast<int>(std::ceil(std::max(MeterDial::diameter, label.width))),
        static_cast<int>(std::ceil(MeterDial::diameter + MeterDial::labelSpacing + label.height)));
}

void MeterDialView::paintGauge(QPainter& painter, QPointF centre, double score,
                               const ColorToken& color, const Theme& theme,
                               const DisplayLocale& locale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const double r = MeterDial::radius;
    MeterDialArcs::of(centre, score, toQColor(color, theme), toQColor(trackColor, theme))
        .paint(painter);

    // Wide faces make "10.0" crowd the ring: such a text is set smaller to keep clear of it.
    const QString text = qText(MeterDial::scoreText(score, locale));
    QFont font = TextFonts::font(scoreStyle);
    const double room = MeterDial::scoreRoom * 2 * (r - MeterDial::lineWidth / 2);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > room) {
        font.setPointSizeF(font.pointSizeF() * room / width);
    }
    painter.setFont(font);
    painter.setPen(toQColor(ColorToken::named(SystemColor::primary), theme));
    painter.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, text);
    painter.restore();
}

void MeterDialView::paint(QPainter& painter, const QRectF& rect, const MeterDial::Model& model,
                          double score, const Theme& theme, const DisplayLocale& locale) {
    const QPointF centre(rect.center().x(), rect.top() + MeterDial::diameter / 2);
    paintGauge(painter, centre, score, model.color, theme, locale);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(TextFonts::font(titleStyle));
    const auto metrics = labelMetrics(model);
    const QRectF area(rect.left(), rect.top() + MeterDial::diameter + MeterDial::labelSpacing,
                      rect.width(), metrics.height);
    // Gray, then the meter's colour over it at the cube of the score's fraction.
    // Both inks read as text on the page, the yellow of chaos on a light one too.
    paintLabel(painter, area, model, metrics,
               toQColor(Contrast::legibleText(labelBaseColor.resolve(theme), theme.appearance)));
    const double tint = MeterDial::labelTint(score);
    if (tint > 0) {
        paintLabel(painter, area, model, metrics,
                   withOpacity(toQColor(Contrast::legibleText(model.color.resolve(theme),
                                                              theme.appearance)),
                               tint));
    }
    painter.restore();
}

void MeterDialView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), model_.get(), score_.value(), theme(), locale_);
}

MeterDialRowView::MeterDialRowView(const ViewEnvironment& environment, QWidget* parent,
                                   DisplayLocale locale)
    : ComponentWidget(environment, parent), locale_(std::move(locale)),
      layout_(new QHBoxLayout(this)), dials_(*layout_) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(static_cast<int>(MeterDial::rowSpacing));
    // Packed in the middle of the full width, each dial at the top of the row.
    layout_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MeterDialRowView::setDials(const std::vector<MeterDial::Model>& dials) {
    dials_.show(
        dials, [](const MeterDial::Model& model) { return model.id; },
        [this](const MeterDial::Model& model) {
            return new MeterDialView(environment(), model, this, locale_);
        },
        [](QWidget& widget, const MeterDial::Model& model) {
            static_cast<MeterDialView&>(widget).setModel(model);
        });
    // A widget moved into place lost its alignment.
    for (const auto& model : dials) {
        if (auto* widget = dials_.widget(model.id)) {
            layout_->setAlignment(widget, Qt::AlignTop);
        }
    }
}

MeterDialView* MeterDialRowView::dial(const std::string& id) {
    return static_cast<MeterDialView*>(dials_.widget(id));
}

} // namespace larkvale
