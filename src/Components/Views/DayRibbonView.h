#pragma once

#include "Components/AnimatedValue.h"
#include "Components/DayRibbon.h"
#include "Components/LeadingReveal.h"
#include "Components/ShimmerDriver.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"

#include <QPainter>
#include <QPointer>
#include <optional>

namespace larkvale {

/// The floating label over a hovered ribbon segment: its help text on a small capsule.
/// It is a sibling raised over the ribbon, so it may reach above and past the ribbon's
/// edges, and it never takes the pointer.
class DayRibbonHoverLabel : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr TextStyle textStyle =
        TextStyle::font(FontRole::caption).weighted(FontWeight::medium).tabular();

    explicit DayRibbonHoverLabel(const ViewEnvironment& environment, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    /// The capsule's width for `text`, padding included.
    static double widthFor(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

/// One stretch of time as a timeline (see DayRibbon): the band, night tint, video strip and
/// axis; shimmering while loading, revealed from the leading edge on first appearance and
/// when loading ends, cross-fading later changes; hover outlines a segment and shows its
/// help text above the band. One accessibility element reading the axis labels and, while
/// shown, the hover text.
class DayRibbonView : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr TextStyle axisStyle = TextStyle::font(FontRole::caption2).tabular();

    /// Starts with `ribbon`: revealed on first appearance unless it is loading.
    explicit DayRibbonView(const ViewEnvironment& environment, DayRibbon ribbon = {},
                           QWidget* parent = nullptr);
    ~DayRibbonView() override;

    /// Compares first: an equal ribbon changes nothing.
    void setRibbon(DayRibbon ribbon);
    const DayRibbon& ribbon() const { return ribbon_.get(); }

    /// The pointer's x over the band, none when it is elsewhere.
    std::optional<double> hoverX() const { return hoverX_; }
    /// The segment outlined and labelled: none while loading or when nothing is hovered.
    std::optional<std::size_t> shownHover() const;
    /// The hover label, shown while a segment is.
    DayRibbonHoverLabel* hoverLabel() const { return label_; }

    const LeadingReveal& reveal() const { return reveal_; }
    bool isCrossFading() const { return crossFade_.isAnimating(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// What one frame shows beyond the ribbon's values.
    struct Frame {
        double revealProgress = 1;
        /// Segments fading out, and how far the new ones have faded in.
        const std::vector<DayRibbon::Segment>* previous = nullptr;
        double crossFade = 1;
        std::optional<std::size_t> hovered;
        /// The shimmer's phase while it shows.
        std::optional<double> shimmerPhase;
    };
    /// Paints the ribbon `width` points wide from the painter's origin.
    static void paint(QPainter& painter, double width, const DayRibbon& ribbon, const Frame& frame,
                      const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHoverX(std::optional<double> x);
    void refreshHover();
    void placeLabel();
    void updateAccessibility();

    ShownValue<DayRibbon> ribbon_;
    std::vector<DayRibbon::Segment> previous_;
    AnimatedValue crossFade_;
    LeadingReveal reveal_;
    ShimmerDriver shimmer_;
    std::optional<double> hoverX_;
    std::optional<std::size_t> shownHover_;
    QPointer<DayRibbonHoverLabel> label_;
};

} // namespace larkvale
