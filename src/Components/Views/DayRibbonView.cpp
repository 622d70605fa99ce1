#include "Components/Views/DayRibbonView.h"

#include "Components/AccessibilityText.h"
#include "Components/HatchGeometry.h"
#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/CardBackground.h"
#include "Components/Views/HatchPattern.h"
#include "Components/Views/LeadingRevealEffect.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Shimmer.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainterPath>
#include <cmath>

namespace larkvale {

namespace {

// On a dark window the indigo moon at its light opacity all but vanishes.
constexpr double darkMoonOpacity = 0.9;

} // namespace

namespace {

using Geometry = std::vector<DayRibbon::Segment>;
namespace G = DayRibbonGeometry;

// Edges on whole device pixels, so neighbouring segments meet without a seam, and at least
// one pixel wide, so a sliver stays visible.
struct Snap {
    double scale;
    double operator()(double v) const { return std::round(v * scale) / scale; }
    QRectF span(double x0, double x1, double top, double height) const {
        const double left = (*this)(x0);
        const double right = std::max((*this)(x1), left + 1 / scale);
        return QRectF(left, top, right - left, height);
    }
};

// A layer's bounds widened to start on a whole number of hatch tiles (the hatch's period
// taken until it spans whole device pixels): the hatch in a layer that starts elsewhere
// comes out shifted against the hatch painted beside it.
QRectF hatchAligned(const QRectF& area, double scale) {
    const double period = HatchGeometry::defaultSpacing * scale;
    double tile = 1;
    for (int n = 1; n <= 8; ++n) {
        if (std::abs(period * n - std::round(period * n)) < 1e-6) {
            tile = std::round(period * n);
            break;
        }
    }
    const double left = std::floor(area.left() * scale / tile) * tile / scale;
    return QRectF(QPointF(left, area.top()), area.bottomRight());
}

void paintSegments(QPainter& painter, const Geometry& segments, const DateInterval& window,
                   double width, const Theme& theme, const Snap& snap) {
    for (const auto& group : G::fillGroups(segments, window, width, DayRibbon::bandHeight)) {
        const QColor color = toQColor(Palette::color(group.fill), theme);
        if (group.fill.kind() == PurposeFill::Kind::unclear) {
            // One hatch over the union, in one painter: the lines run on across segments.
            for (const auto& [from, to] : G::merged(group.rects)) {
                HatchPattern::draw(painter, snap.span(from, to, 0, DayRibbon::bandHeight), color);
            }
            continue;
        }
        // The group's union as plain rectangles: overlaps blend once, as in one path, and
        // each is one plain fill.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& [from, to] : G::merged(group.rects)) {
            fillInBands(painter, snap.span(from, to, 0, DayRibbon::bandHeight), color);
        }
        painter.restore();
    }
}

// The segments at `opacity` as a whole, overlaps included.
void paintSegmentsFaded(QPainter& painter, const QRectF& area, const Geometry& segments,
                        const DateInterval& window, double width, const Theme& theme,
                        const Snap& snap, double opacity) {
    if (!(opacity > 0)) {
        return;
    }
    if (opacity >= 1) {
        paintSegments(painter, segments, window, width, theme, snap);
        return;
    }
    PaintLayer layer(painter, hatchAligned(area, snap.scale));
    paintSegments(layer.painter(), segments, window, width, theme, snap);
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    layer.composite();
    painter.restore();
}

void paintVideo(QPainter& painter, const DayRibbon& ribbon, double width, const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor color = withOpacity(toQColor(Palette::video, theme), DayRibbon::videoOpacity);
    for (const auto& interval : ribbon.videoIntervals) {
        const Rect r = G::videoRect(interval, ribbon.window, width);
        painter.fillPath(
            continuousRoundedRect(QRectF(r.x, DayRibbon::videoTop, r.width, DayRibbon::videoHeight),
                                  DayRibbon::videoHeight / 2),
            color);
    }
    painter.restore();
}

void paintAxis(QPainter& painter, const DayRibbon& ribbon, double width, const Theme& theme) {
    const double middle = DayRibbon::axisTop + DayRibbon::axisHeight / 2;
    const double moon = Symbols::sideForFont(DayRibbon::moonPoints);
    const QColor moonColor = withOpacity(
        toQColor(Palette::night, theme),
        theme.appearance == Appearance::dark ? darkMoonOpacity : DayRibbon::moonOpacity);
    for (const auto& night : ribbon.nightIntervals) {
        const Rect r = G::rect(night, ribbon.window, width, DayRibbon::axisHeight);
        Symbols::paint(painter, QRectF(r.x + r.width / 2 - moon / 2, middle - moon / 2, moon, moon),
                       QStringLiteral("moon.fill"), moonColor);
    }
    const QFont regular = TextFonts::font(DayRibbonView::axisStyle);
    const QFont emphasized =
        TextFonts::font(DayRibbonView::axisStyle.weighted(FontWeight::semibold));
    for (std::size_t i = 0; i < ribbon.axisLabels.size(); ++i) {
        const auto& label = ribbon.axisLabels[i];
        const bool last = i + 1 == ribbon.axisLabels.size();
        const QFont& font = last ? emphasized : regular;
        const QFontMetricsF metrics(font);
        const QString text = qText(label.text);
        const double x = G::position(label.date, ribbon.window, width);
        const double left = G::labelLeft(x, metrics.horizontalAdvance(text), width);
        painter.setFont(font);
        painter.setPen(toQColor(
            ColorToken::named(last ? SystemColor::primary : SystemColor::secondary), theme));
        painter.drawText(QPointF(left, middle - metrics.height() / 2 + metrics.ascent()), text);
    }
}

// The band's layers under its clip: track, night tint, segments (revealed, cross-fading),
// sheen and the hover outline. `area` is the part of the band being painted: layers need
// be no larger.
void paintBand(QPainter& p, const QRectF& area, double width, const DayRibbon& ribbon,
               const DayRibbonView::Frame& frame, const Theme& theme, const Snap& snap) {
    const QRectF band(0, 0, width, DayRibbon::bandHeight);
    fillInBands(p, band, toQColor(Palette::track, theme));
    const QColor night = withOpacity(toQColor(Palette::night, theme), DayRibbon::nightOpacity);
    for (const auto& interval : ribbon.nightIntervals) {
        const Rect r = G::rect(interval, ribbon.window, width, DayRibbon::bandHeight);
        fillInBands(p, snap.span(r.minX(), r.maxX(), 0, DayRibbon::bandHeight), night);
    }
    if (!ribbon.isLoading) {
        auto segments = [&](QPainter& q) {
            if (frame.previous != nullptr && frame.crossFade < 1) {
                paintSegmentsFaded(q, area, *frame.previous, ribbon.window, width, theme, snap,
                                   1 - frame.crossFade);
            }
            paintSegmentsFaded(q, area, ribbon.segments, ribbon.window, width, theme, snap,
                               frame.previous != nullptr ? frame.crossFade : 1);
        };
        if (frame.revealProgress >= 1) {
            segments(p);
        } else if (frame.revealProgress > 0) {
            // The mask is the whole band's; the layer only as large as the part painted.
            PaintLayer layer(p, hatchAligned(area, snap.scale));
            segments(layer.painter());
            layer.maskWith(QBrush(Reveal::mask(band, frame.revealProgress)));
            layer.composite();
        }
    }
    QLinearGradient sheen(0, 0, 0, DayRibbon::bandHeight / 2);
    const QColor shine = toQColor(Palette::sheen, theme);
    sheen.setColorAt(0, shine);
    sheen.setColorAt(1, withOpacity(shine, 0));
    fillInBands(p, QRectF(0, 0, width, DayRibbon::bandHeight / 2), sheen);
    if (frame.hovered && !ribbon.isLoading && *frame.hovered < ribbon.segments.size()) {
        const Rect segment = G::rect(ribbon.segments[*frame.hovered].interval, ribbon.window, width,
                                     DayRibbon::bandHeight);
        const Rect o = G::outline(segment);
        const double inset = DayRibbon::outlineWidth / 2;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(withOpacity(Qt::white, DayRibbon::outlineOpacity), DayRibbon::outlineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(o.x, o.y, o.width, o.height).adjusted(inset, inset, -inset, -inset));
        p.restore();
    }
}

} // namespace

DayRibbonHoverLabel::DayRibbonHoverLabel(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(2 * DayRibbon::labelShadowRadius);
    shadow->setOffset(0, DayRibbon::labelShadowDrop);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, static_cast<float>(DayRibbon::labelShadowOpacity)));
    setGraphicsEffect(shadow);
    // Its text is read as part of the ribbon.
    Accessibility::hide(*this);
}

double DayRibbonHoverLabel::widthFor(const QString& text) {
    return QFontMetricsF(TextFonts::font(textStyle)).horizontalAdvance(text) +
           2 * DayRibbon::labelPaddingX;
}

void DayRibbonHoverLabel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    resize(sizeHint());
    update();
}

QSize DayRibbonHoverLabel::sizeHint() const {
    const QFontMetricsF metrics(TextFonts::font(textStyle));
    return QSize(static_cast<int>(std::ceil(widthFor(text_))),
                 static_cast<int>(std::ceil(metrics.height() + 2 * DayRibbon::labelPaddingY)));
}

void DayRibbonHoverLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF capsule(rect());
    // A translucent material: the window's colour, a little see-through.
    const QPainterPath shape = continuousRoundedRect(capsule, capsule.height() / 2);
    painter.fillPath(shape,
                     withOpacity(color(ColorToken::named(SystemColor::windowBackground)), 0.92));
    CardBackground::paintBorder(painter, capsule, capsule.height() / 2, theme());
    painter.setFont(TextFonts::font(textStyle));
    painter.setPen(color(ColorToken::named(SystemColor::primary)));
    painter.drawText(capsule, Qt::AlignCenter, text_);
}

DayRibbonView::DayRibbonView(const ViewEnvironment& environment, DayRibbon ribbon, QWidget* parent)
    : ComponentWidget(environment, parent),
      crossFade_(
          environment, MotionKind::crossFade,
          [this] {
              if (!crossFade_.isAnimating()) {
                  previous_.clear();
              }
              update(0, 0, width(), static_cast<int>(DayRibbon::bandHeight));
          },
          1),
      reveal_(
          environment, [this] { update(); }, ribbon.isLoading, Seconds(DayRibbon::revealSeconds)),
      shimmer_(
          environment, [this] { update(0, 0, width(), static_cast<int>(DayRibbon::bandHeight)); },
          ribbon.isLoading) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ribbon_.set(std::move(ribbon));
    updateAccessibility();
}

DayRibbonView::~DayRibbonView() {
    delete label_.data();
}

void DayRibbonView::setRibbon(DayRibbon ribbon) {
    const DayRibbon before = ribbon_.get();
    if (ribbon_.set(std::move(ribbon)) == ValueChange::unchanged) {
        return;
    }
    const DayRibbon& now = ribbon_.get();
    if (now.segments != before.segments && !now.isLoading && !before.isLoading &&
        reveal_.hasAppeared()) {
        // Fading from what is on screen now: an unfinished fade's old colouring just goes.
        crossFade_.jump(0);
        previous_ = before.segments;
        crossFade_.animate(1, DayRibbon::recolorAnimation);
    }
    shimmer_.setActive(now.isLoading);
    reveal_.setPending(now.isLoading);
    refreshHover();
    updateAccessibility();
    update();
}

std::optional<std::size_t> DayRibbonView::shownHover() const {
    return shownHover_;
}

QSize DayRibbonView::sizeHint() const {
    return QSize(480, static_cast<int>(DayRibbon::totalHeight));
}

QSize DayRibbonView::minimumSizeHint() const {
    return QSize(40, static_cast<int>(DayRibbon::totalHeight));
}

void DayRibbonView::paint(QPainter& painter, double width, const DayRibbon& ribbon,
                          const Frame& frame, const Theme& theme) {
    const Snap snap{displayScale(painter)};
    const QRectF band(0, 0, width, DayRibbon::bandHeight);
    const QPainterPath shape = continuousRoundedRect(band, DayRibbon::cornerRadius);
    auto content = [&](QPainter& p, const QRectF& area) {
        paintBand(p, area, width, ribbon, frame, theme, snap);
    };
    if (frame.shimmerPhase) {
        // The shimmer lights what the band holds: the whole band goes through one layer.
        PaintLayer layer(painter, band);
        content(layer.painter(), band);
        layer.maskWith(shape);
        CardBackground::paintBorder(layer.painter(), band, DayRibbon::cornerRadius, theme);
        Shimmer::paintOverContent(layer.painter(), band, *frame.shimmerPhase,
                                  toQColor(Palette::shimmerHighlight, theme));
        layer.composite();
    } else {
        // Only the rounded ends need a masked layer; the straight middle, most of the band,
        // is painted directly, its border two hairline rows.
        const double end =
            std::min(width / 2, std::ceil(DayRibbon::cornerRadius * 1.3 * snap.scale) / snap.scale);
        const QRectF middle(end, 0, width - 2 * end, DayRibbon::bandHeight);
        if (middle.width() > 0) {
            painter.save();
            painter.setClipRect(middle, Qt::IntersectClip);
            content(painter, middle);
            const QColor hairline = toQColor(Palette::hairline, theme);
            const double pixel = 1 / snap.scale;
            painter.fillRect(QRectF(middle.left(), 0, middle.width(), pixel), hairline);
            painter.fillRect(
                QRectF(middle.left(), DayRibbon::bandHeight - pixel, middle.width(), pixel),
                hairline);
            painter.restore();
        }
        for (const QRectF& side : {QRectF(0, 0, end, DayRibbon::bandHeight),
                                   QRectF(width - end, 0, end, DayRibbon::bandHeight)}) {
            PaintLayer layer(painter, hatchAligned(side, snap.scale));
            layer.painter().setClipRect(side);
            content(layer.painter(), side);
            layer.maskWith(shape);
            CardBackground::paintBorder(layer.painter(), band, DayRibbon::cornerRadius, theme);
            layer.composite();
        }
    }
    if (!ribbon.isLoading && !ribbon.videoIntervals.empty()) {
        const QRectF strip(0, DayRibbon::videoTop, width, DayRibbon::videoHeight);
        Reveal::paintRevealed(painter, strip, frame.revealProgress,
                              [&](QPainter& q) { paintVideo(q, ribbon, width, theme); });
    }
    paintAxis(painter, ribbon, width, theme);
}

void DayRibbonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Frame frame;
    frame.revealProgress = reveal_.progress();
    if (!previous_.empty() && crossFade_.isAnimating()) {
        frame.previous = &previous_;
        frame.crossFade = crossFade_.value();
    }
    frame.hovered = shownHover_;
    if (shimmer_.isShowing()) {
        frame.shimmerPhase = shimmer_.phase();
    }
    paint(painter, width(), ribbon_.get(), frame, theme());
}

void DayRibbonView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // The band's whole rectangle, corners included, is its hover area.
    if (at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= DayRibbon::bandHeight) {
        setHoverX(at.x());
    } else {
        setHoverX(std::nullopt);
    }
    ComponentWidget::mouseMoveEvent(event);
}

void DayRibbonView::leaveEvent(QEvent* event) {
    setHoverX(std::nullopt);
    ComponentWidget::leaveEvent(event);
}

void DayRibbonView::showEvent(QShowEvent* event) {
    ComponentWidget::showEvent(event);
    reveal_.appear();
}

void DayRibbonView::hideEvent(QHideEvent* event) {
    setHoverX(std::nullopt);
    ComponentWidget::hideEvent(event);
}

void DayRibbonView::moveEvent(QMoveEvent* event) {
    ComponentWidget::moveEvent(event);
    placeLabel();
}

void DayRibbonView::resizeEvent(QResizeEvent* event) {
    ComponentWidget::resizeEvent(event);
    refreshHover();
}

bool DayRibbonView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The label lives beside the ribbon: a new parent needs a new one.
        delete label_.data();
        refreshHover();
    }
    return ComponentWidget::event(event);
}

void DayRibbonView::setHoverX(std::optional<double> x) {
    if (x == hoverX_) {
        return;
    }
    hoverX_ = x;
    refreshHover();
}

void DayRibbonView::refreshHover() {
    const DayRibbon& ribbon = ribbon_.get();
    std::optional<std::size_t> hovered;
    if (hoverX_ && !ribbon.isLoading) {
        hovered = G::hoveredSegment(ribbon.segments, ribbon.window, *hoverX_, width());
    }
    if (hovered != shownHover_) {
        shownHover_ = hovered;
        update(0, 0, width(), static_cast<int>(DayRibbon::bandHeight));
        updateAccessibility();
    }
    placeLabel();
}

void DayRibbonView::placeLabel() {
    if (!shownHover_) {
        if (label_) {
            label_->hide();
        }
        return;
    }
    if (!label_) {
        // A sibling raised over the ribbon, so it can reach past the ribbon's edges; a
        // ribbon without a parent can only hold it inside itself.
        QWidget* host = parentWidget() != nullptr ? parentWidget() : this;
        label_ = new DayRibbonHoverLabel(environment(), host);
    }
    const DayRibbon& ribbon = ribbon_.get();
    label_->setText(qText(ribbon.segments[*shownHover_].help));
    const double labelWidth = label_->width();
    const Rect segment = G::rect(ribbon.segments[*shownHover_].interval, ribbon.window, width(),
                                 DayRibbon::bandHeight);
    const double centre = G::labelCentre(segment, labelWidth, width());
    QPointF at(centre - labelWidth / 2, -DayRibbon::labelRise);
    if (label_->parentWidget() != this) {
        at += pos();
    }
    label_->move(static_cast<int>(std::round(at.x())), static_cast<int>(std::round(at.y())));
    label_->raise();
    label_->show();
}

void DayRibbonView::updateAccessibility() {
    const DayRibbon& ribbon = ribbon_.get();
    std::vector<std::string> texts;
    for (const auto& label : ribbon.axisLabels) {
        texts.push_back(label.text);
    }
    if (shownHover_) {
        texts.push_back(ribbon.segments[*shownHover_].help);
    }
    Accessibility::combine(*this, qText(AccessibilityText::combined(texts)));
}

} // namespace larkvale
