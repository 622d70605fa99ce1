// The meter dial, the day ribbon and the counting numbers rendered offscreen, probed at
// points computed from their own geometry, and driven by the fake frame ticker.
#include "Components/HatchGeometry.h"
#include "Components/Palette.h"
#include "Components/RevealGeometry.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/CountingTextView.h"
#include "Components/Views/DayRibbonView.h"
#include "Components/Views/MeterDialArcs.h"
#include "Components/Views/MeterDialView.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Shimmer.h"
#include "Components/Views/TextLabel.h"
#include "Platform/Text.h"
#include "Rendering.h"
#include "Support/ComponentInputs.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace larkvale {
namespace {

using Support::english;

struct DataRender : ::testing::TestWithParam<double> {
    FakeViewEnvironment environment;
    double scale() const { return GetParam(); }
    QColor resolve(const ColorToken& token) const { return toQColor(token, environment.theme()); }
};

INSTANTIATE_TEST_SUITE_P(Scales, DataRender, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& scale) {
                             return scale.param == 1 ? "At1x" : "At2x";
                         });

// The band painted in parts against one layer also at scales with other hatch tiles.
using RibbonParts = DataRender;
INSTANTIATE_TEST_SUITE_P(Scales, RibbonParts, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& scale) {
                             return "At" + std::to_string(static_cast<int>(scale.param * 100));
                         });

// A point on the dial's ring at a screen angle (clockwise from +x).
QPointF onRing(QPointF centre, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return centre + QPointF(std::cos(radians), std::sin(radians)) * MeterDial::radius;
}

TEST_P(DataRender, DialArcsLieAtTheirAnglesWithTheGapBetween) {
    const ColorToken green = Palette::color(Meter::productivity);
    MeterDialView dial(environment, MeterDial::Model::make("Productivity", 5, std::nullopt, green),
                       nullptr, english);
    dial.resize(dial.sizeHint());
    const QImage image = render(dial, scale(), lightWindowBackground);
    const QPointF centre(dial.width() / 2.0, MeterDial::diameter / 2);
    const QColor meter = resolve(green);
    const QColor track =
        over(resolve(ColorToken::named(SystemColor::tertiary)), lightWindowBackground);

    // The fill from 135 to 270 (the top), its colour fixed to the angle.
    for (const double degrees : {150.0, 180.0, 240.0}) {
        EXPECT_COLOR_NEAR(
            pixelAt(image, onRing(centre, degrees)),
            over(withOpacity(meter, MeterDial::gradientOpacity(degrees)), lightWindowBackground), 4)
            << degrees;
    }
    // The gap: the fill's cap, 4 points of nothing, the track's cap.
    const auto angles = MeterDial::angles(5);
    EXPECT_COLOR_NEAR(pixelAt(image, onRing(centre, angles.fillEnd + MeterDial::gapDegrees / 2)),
                      lightWindowBackground, 4);
    for (const double degrees : {300.0, 360.0, 400.0}) {
        EXPECT_COLOR_NEAR(pixelAt(image, onRing(centre, degrees)), track, 2) << degrees;
    }
    // Nothing below the gauge's opening.
    EXPECT_COLOR_NEAR(pixelAt(image, onRing(centre, 90)), lightWindowBackground, 1);

    // A changed score sweeps there over 0.6 s; half-way the fill ends where the eased score
    // puts it.
    dial.setModel(MeterDial::Model::make("Productivity", 9, std::nullopt, green));
    environment.advance(Seconds(0.3));
    EXPECT_NEAR(dial.displayedScore(), 7, 0.1);
    const QImage moving = render(dial, scale(), lightWindowBackground);
    const double end = MeterDial::angles(dial.displayedScore()).fillEnd;
    EXPECT_COLOR_NEAR(
        pixelAt(moving, onRing(centre, end - 10)),
        over(withOpacity(meter, MeterDial::gradientOpacity(end - 10)), lightWindowBackground), 4);
    EXPECT_COLOR_NEAR(pixelAt(moving, onRing(centre, end + MeterDial::gapDegrees / 2)),
                      lightWindowBackground, 4);
    environment.advance(Seconds(0.4));
    EXPECT_FALSE(dial.isAnimating());
    EXPECT_EQ(dial.displayedScore(), 9);
}

// The arcs blended from cached pixels against the same arcs stroked by the painter: alike
// up to antialiasing along the edges, for light and dark colours, at scales with the
// centre on and between device pixels.
TEST(MeterDialArcs, BlendedLikeStroked) {
    struct Look {
        QColor fill, track, background;
    };
    const Look looks[] = {
        {QColor(52, 199, 89), QColor(120, 120, 128, 51), lightWindowBackground},
        {QColor(48, 209, 88), QColor(118, 118, 128, 61), QColor(30, 30, 32)},
    };
    for (const auto& look : looks) {
        for (const double scale : {1.0, 1.25, 2.0, 3.0}) {
            for (const QPointF centre : {QPointF(50, 45), QPointF(50.5, 45.3)}) {
                for (const double score : {0.0, 0.2, 2.0, 5.0, 7.25, 9.29, 9.5, 10.0, 12.0}) {
                    const auto arcs = MeterDialArcs::of(centre, score, look.fill, look.track);
                    auto draw = [&](auto&& how) {
                        QImage image(QSize(100, 90) * scale, QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(scale);
                        image.fill(look.background);
                        QPainter painter(&image);
                        how(painter);
                        return image;
                    };
                    const QImage stroked = draw([&](QPainter& p) { arcs.stroke(p); });
                    bool blended = false;
                    const QImage cached = draw([&](QPainter& p) { blended = arcs.blend(p); });
                    ASSERT_TRUE(blended);
                    int strong = 0; // pixels off by more than a tenth
                    int worst = 0;
                    for (int y = 0; y < stroked.height(); ++y) {
                        for (int x = 0; x < stroked.width(); ++x) {
                            const QColor a = stroked.pixelColor(x, y);
                            const QColor b = cached.pixelColor(x, y);
                            const int difference = std::max({std::abs(a.red() - b.red()),
                                                             std::abs(a.green() - b.green()),
                                                             std::abs(a.blue() - b.blue())});
                            worst = std::max(worst, difference);
                            strong += difference > 24 ? 1 : 0;
                        }
                    }
                    // Edge pixels may differ by part of their coverage (Qt's stroker offsets
                    // the curve approximately); a misplaced end or a missing cap differs by
                    // a whole pixel's contrast.
                    EXPECT_LE(worst, 80) << "scale " << scale << " score " << score;
                    EXPECT_LT(strong, 40 * scale * scale)
                        << "scale " << scale << " score " << score;
                }
            }
        }
    }
    // Cached pixels let go are made again alike.
    const auto blended = [&looks] {
        QImage image(QSize(100, 90) * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(lightWindowBackground);
        QPainter painter(&image);
        EXPECT_TRUE(MeterDialArcs::of(QPointF(50.5, 45.3), 7.25, looks[0].fill, looks[0].track)
                        .blend(painter));
        return image;
    };
    const QImage first = blended();
    MeterDialArcs::releaseCachedPixels();
    EXPECT_EQ(blended(), first);
    // Where the painter turns, only strokes are right.
    QImage image(100, 90, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.rotate(10);
    EXPECT_FALSE(
        MeterDialArcs::of(QPointF(50, 45), 5, looks[0].fill, looks[0].track).blend(painter));
}

TEST(MeterDialRow, AScoreChangeAnimatesANewIdShowsAtOnce) {
    FakeViewEnvironment environment;
    const ColorToken color = Palette::color(Meter::chaos);
    MeterDialRowView row(environment, nullptr, english);
    row.setDials({MeterDial::Model::make("Chaos", 2, "shuffle", color)});
    MeterDialView* chaos = row.dial("Chaos");
    ASSERT_NE(chaos, nullptr);
    EXPECT_EQ(chaos->displayedScore(), 2);

    row.setDials({MeterDial::Model::make("Chaos", 8, "shuffle", color),
                  MeterDial::Model::make("Focus", 6, std::nullopt, color)});
    EXPECT_EQ(row.dial("Chaos"), chaos);
    EXPECT_TRUE(chaos->isAnimating());
    EXPECT_EQ(row.dial("Focus")->displayedScore(), 6);
    EXPECT_FALSE(row.dial("Focus")->isAnimating());
    // The spoken label names the target at once.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(chaos);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Chaos 8.0 out of 10"));
}

// 24 hours on a ribbon 480 points wide: 20 points an hour.
struct RibbonSetup {
    Date start = dateFromUnixSeconds(1'710'000'000);

    Date at(double hours) const {
        return start + std::chrono::duration_cast<Date::duration>(Seconds(hours * 3600));
    }

    DayRibbon ribbon() const {
        DayRibbon r;
        r.window = {at(0), at(24)};
        r.segments = {
            {{at(1), at(3)}, PurposeFill::of(Purpose::build), "Editor"},            // x 20...60
            {{at(4), at(8)}, PurposeFill::unclear(), "Several apps"},               // x 80...160
            {{at(10), at(11)}, PurposeFill::of(Purpose::meet), "Call 10:00–11:00"}, // x 200...220
        };
        r.nightIntervals = {{at(14), at(20)}}; // x 280...400
        r.videoIntervals = {{at(1.5), at(2)}}; // x 30...40
        r.axisLabels = {{at(12), "Noon"}, {at(24), "Now"}};
        return r;
    }
};

TEST_P(DataRender, RibbonSegmentsHatchNightAndVideo) {
    const RibbonSetup setup;
    DayRibbonView view(environment, setup.ribbon());
    view.resize(480, static_cast<int>(DayRibbon::totalHeight));
    view.show();
    environment.advance(Seconds(2));
    const QImage image = render(view, scale(), lightWindowBackground);
    const QColor track = over(resolve(Palette::track), lightWindowBackground);
    // Probes in the band's lower half, under the sheen.
    const double y = 30.5;

    EXPECT_COLOR_NEAR(pixelAt(image, {40, y}), resolve(Palette::color(Purpose::build)), 1);
    EXPECT_COLOR_NEAR(pixelAt(image, {210, y}), resolve(Palette::color(Purpose::meet)), 1);
    EXPECT_COLOR_NEAR(pixelAt(image, {250, y}), track, 1);
    EXPECT_COLOR_NEAR(pixelAt(image, {340, y}),
                      over(withOpacity(resolve(Palette::night), DayRibbon::nightOpacity), track),
                      1);

    // The hatch: lines rise from the band's bottom edge at multiples of 5 points; between
    // them the tint, on them something clearly darker.
    const QColor gray = resolve(Palette::unclear);
    const QColor tint = over(withOpacity(gray, HatchGeometry::tintOpacity), track);
    for (const double lineX : {100.0, 120.0, 140.0}) {
        const double x = lineX + (DayRibbon::bandHeight - y); // on the line at this height
        EXPECT_COLOR_NEAR(pixelAt(image, {x + 2.5, y}), tint, 2) << lineX;
        EXPECT_LT(pixelAt(image, {x, y}).lightness(), tint.lightness() - 10) << lineX;
    }

    // The video strip under the band, and nothing under it elsewhere.
    const double strip = DayRibbon::videoTop + DayRibbon::videoHeight / 2;
    EXPECT_COLOR_NEAR(
        pixelAt(image, {35, strip}),
        over(withOpacity(resolve(Palette::video), DayRibbon::videoOpacity), lightWindowBackground),
        2);
    EXPECT_COLOR_NEAR(pixelAt(image, {100, strip}), lightWindowBackground, 0);
}

TEST_P(DataRender, ARibbonScrubbedHalfWayShowsItsSegmentsToTheMasksEdge) {
    const RibbonSetup setup;
    DayRibbon ribbon = setup.ribbon();
    ribbon.segments = {{{setup.at(0), setup.at(24)}, PurposeFill::of(Purpose::build), "All day"}};
    const double width = 480;
    QImage image(QSize(480, 72) * scale(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale());
    image.fill(lightWindowBackground);
    {
        QPainter painter(&image);
        DayRibbonView::Frame frame;
        frame.revealProgress = 0.5;
        DayRibbonView::paint(painter, width, ribbon, frame, environment.theme());
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    const double end = RevealGeometry::maskEnd(width, 0.5);
    const QColor build = resolve(Palette::color(Purpose::build));
    const QColor track = over(resolve(Palette::track), lightWindowBackground);
    const double y = 30.5;
    EXPECT_COLOR_NEAR(pixelAt(image, {end - RevealGeometry::feather - 4, y}), build, 1);
    EXPECT_COLOR_NEAR(pixelAt(image, {end + 4, y}), track, 1);
    const double halfway = end - RevealGeometry::feather / 2;
    EXPECT_COLOR_NEAR(pixelAt(image, {halfway, y}),
                      over(withOpacity(build, RevealGeometry::alpha(halfway, width, 0.5)), track),
                      3);
}

QImage paintedRibbon(const DayRibbon& ribbon, const DayRibbonView::Frame& frame, double scale,
                     const Theme& theme) {
    QImage image(QSize(480, 72) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(lightWindowBackground);
    QPainter painter(&image);
    DayRibbonView::paint(painter, 480, ribbon, frame, theme);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_P(RibbonParts, TheBandPaintedInPartsMatchesOneMaskedLayer) {
    // Hatch across both rounded ends, where the band is painted in parts.
    const RibbonSetup setup;
    DayRibbon ribbon = setup.ribbon();
    ribbon.segments.push_back({{setup.at(-1), setup.at(2)}, PurposeFill::unclear(), "Early"});
    ribbon.segments.push_back({{setup.at(23), setup.at(25)}, PurposeFill::unclear(), "Late"});
    const auto before = setup.ribbon().segments;
    DayRibbonView::Frame still;
    still.hovered = 3;
    DayRibbonView::Frame revealing;
    revealing.revealProgress = 0.5;
    DayRibbonView::Frame fading;
    fading.previous = &before;
    fading.crossFade = 0.4;
    for (const auto& parts : {still, revealing, fading}) {
        // The layered path runs while shimmering; at phase 0 the band has not yet entered.
        DayRibbonView::Frame layered = parts;
        layered.shimmerPhase = 0;
        EXPECT_LE(maxDifference(paintedRibbon(ribbon, parts, scale(), environment.theme()),
                                paintedRibbon(ribbon, layered, scale(), environment.theme())),
                  2)
            << parts.revealProgress << " " << parts.crossFade;
    }
}

// The ribbon in a window, so that its hover label can stand over the ribbon's edges.
struct HoverSetup {
    QWidget window;
    DayRibbonView* view;

    HoverSetup(FakeViewEnvironment& environment, const DayRibbon& ribbon)
        : view(new DayRibbonView(environment, ribbon, &window)) {
        window.resize(520, 160);
        view->setGeometry(20, 60, 480, static_cast<int>(DayRibbon::totalHeight));
        window.show();
        environment.advance(Seconds(2));
    }

    void moveTo(double x, double y = 20) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }

    bool labelShown() const {
        return view->hoverLabel() != nullptr && view->hoverLabel()->isVisible();
    }
};

TEST_P(DataRender, HoverOutlinesTheSegmentAndLabelsItAboveTheBand) {
    const RibbonSetup setup;
    HoverSetup hover(environment, setup.ribbon());
    hover.moveTo(212);
    ASSERT_EQ(hover.view->shownHover(), std::optional<std::size_t>(2));
    ASSERT_TRUE(hover.labelShown());
    auto* label = hover.view->hoverLabel();
    EXPECT_EQ(label->text(), QStringLiteral("Call 10:00–11:00"));
    // Centred over the segment's middle (x 210), its top 34 points above the band.
    EXPECT_NEAR(label->x() - hover.view->x(), 210 - label->width() / 2.0, 1);
    EXPECT_EQ(label->y(), hover.view->y() - static_cast<int>(DayRibbon::labelRise));

    // The outline: white at 0.9 just inside the segment's edges.
    const QImage image = render(hover.window, scale(), lightWindowBackground);
    const QColor meet = resolve(Palette::color(Purpose::meet));
    const QPointF origin = hover.view->pos();
    EXPECT_COLOR_NEAR(pixelAt(image, origin + QPointF(200.6, 30.5)),
                      over(withOpacity(Qt::white, DayRibbon::outlineOpacity), meet), 3);
    EXPECT_COLOR_NEAR(pixelAt(image, origin + QPointF(210, 30.5)), meet, 1);

    // Near the leading edge the label is pushed in to start at the ribbon's edge.
    hover.moveTo(30);
    EXPECT_EQ(label->text(), QStringLiteral("Editor"));
    if (label->width() / 2.0 > 40) {
        EXPECT_EQ(label->x(), hover.view->x());
    }
    // A segment's end belongs to what follows: here a gap, so nothing.
    hover.moveTo(60);
    EXPECT_EQ(hover.view->shownHover(), std::nullopt);
    EXPECT_FALSE(hover.labelShown());
    // Off the band (over the axis) is no hover either.
    hover.moveTo(30, DayRibbon::axisTop + 2);
    EXPECT_EQ(hover.view->hoverX(), std::nullopt);
}

TEST(DayRibbonHover, NothingIsHoveredWhileLoadingAndAllShowsWhenLoadingEnds) {
    FakeViewEnvironment environment;
    const RibbonSetup setup;
    DayRibbon loading = setup.ribbon();
    loading.isLoading = true;
    HoverSetup hover(environment, loading);
    hover.moveTo(212);
    EXPECT_TRUE(hover.view->hoverX().has_value());
    EXPECT_EQ(hover.view->shownHover(), std::nullopt);
    EXPECT_FALSE(hover.labelShown());

    hover.view->setRibbon(setup.ribbon());
    EXPECT_EQ(hover.view->shownHover(), std::optional<std::size_t>(2));
    EXPECT_TRUE(hover.labelShown());
    EXPECT_TRUE(hover.view->reveal().isAnimating());
    // The ribbon reads its axis labels and the hover text as one element.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(hover.view);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Noon, Now, Call 10:00–11:00"));
}

TEST(DayRibbonChange, LaterSegmentsCrossFadeInsteadOfRevealingAgain) {
    FakeViewEnvironment environment;
    const RibbonSetup setup;
    DayRibbonView view(environment, setup.ribbon());
    view.resize(480, 72);
    view.show();
    environment.advance(Seconds(2));
    DayRibbon changed = setup.ribbon();
    changed.segments.pop_back();
    view.setRibbon(changed);
    EXPECT_TRUE(view.isCrossFading());
    EXPECT_FALSE(view.reveal().isAnimating());
    environment.advance(Seconds(0.8));
    EXPECT_FALSE(view.isCrossFading());
}

std::string whole(double value) {
    return Text::format("%.0f", value);
}

TEST(CountingTextView, CountsFromZeroOnAppearingAndSpeaksOnlyTheFinalValue) {
    FakeViewEnvironment environment;
    CountingTextView view(environment, whole, TextStyles::tileValue);
    view.setValue(90);
    EXPECT_EQ(view.text(), QStringLiteral("0"));
    view.show();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(element, nullptr);
    struct Instant {
        double at;
        double fraction;
    };
    double elapsed = 0;
    for (const Instant instant : {Instant{0.14, 0.1}, Instant{0.7, 0.5}}) {
        environment.advance(Seconds(instant.at - elapsed));
        elapsed = instant.at;
        EXPECT_NEAR(view.displayedValue(), 90 * CountingText::curve.value(instant.fraction), 0.6);
        EXPECT_EQ(view.text().toStdString(), whole(view.displayedValue()));
        EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("90"));
    }
    // A new value half-way continues from the number shown.
    const double shown = view.displayedValue();
    view.setValue(200);
    EXPECT_EQ(view.displayedValue(), shown);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("200"));
    environment.advance(Seconds(1.5));
    EXPECT_EQ(view.text(), QStringLiteral("200"));
    EXPECT_FALSE(view.isCounting());
    view.setValue(200);
    EXPECT_FALSE(view.isCounting());
}

TEST(CountingTextView, UnderReduceMotionTheValueShowsAtOnce) {
    FakeViewEnvironment environment;
    environment.setReduceMotion(true);
    CountingTextView view(environment, whole, TextStyles::tileValue);
    view.setValue(90);
    view.show();
    EXPECT_EQ(view.text(), QStringLiteral("90"));
    EXPECT_FALSE(view.isCounting());
}

TEST(HeadlineNumberView, APlaceholderBecomesANumberCountingFromZeroAlignedWithItsLabel) {
    FakeViewEnvironment environment;
    HeadlineNumberView headline(environment, whole);
    headline.setLabel(QStringLiteral("screen time"));
    headline.setValue(438);
    headline.setPlaceholder(true);
    headline.show();
    EXPECT_EQ(headline.number(), nullptr);
    ASSERT_NE(headline.placeholder(), nullptr);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&headline);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("screen time"));

    headline.setPlaceholder(false);
    ASSERT_NE(headline.number(), nullptr);
    EXPECT_EQ(headline.placeholder(), nullptr);
    EXPECT_TRUE(headline.number()->isCounting());
    EXPECT_LT(headline.number()->displayedValue(), 438);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("438, screen time"));
    environment.advance(Seconds(1.5));
    EXPECT_EQ(headline.number()->text(), QStringLiteral("438"));
    // Trailing edges aligned, whichever is wider.
    headline.adjustSize();
    EXPECT_EQ(headline.number()->geometry().right(), headline.label().geometry().right());
}

} // namespace
} // namespace larkvale
