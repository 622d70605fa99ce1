// Sample values for the meter dials, the day ribbon and the counting numbers.
#include "Components/DayRibbon.h"
#include "Components/Gallery/Specimen.h"
#include "Components/Gallery/SpecimenParts.h"
#include "Components/MeterDial.h"
#include "Components/Palette.h"
#include "Components/ShimmerGeometry.h"
#include "Components/TextStyle.h"
#include "Components/Views/CountingTextView.h"
#include "Components/Views/DayRibbonView.h"
#include "Components/Views/MeterDialView.h"
#include "Components/Views/TextLabel.h"
#include "Platform/Text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <memory>

namespace larkvale {

namespace {

const DisplayLocale locale("en_US");

std::vector<MeterDial::Model> meters(std::array<double, 4> scores) {
    return {
        MeterDial::Model::make("Locked-in", scores[0], "lock.fill",
                               Palette::color(Meter::lockedIn)),
        MeterDial::Model::make("Productivity", scores[1], "chart.line.uptrend.xyaxis",
                               Palette::color(Meter::productivity)),
        MeterDial::Model::make("Deep in thought", scores[2], "brain",
                               Palette::color(Meter::deepInThought)),
        MeterDial::Model::make("Chaos", scores[3], "shuffle", Palette::color(Meter::chaos)),
    };
}

// Widgets the settle step reaches, made by the make step.
template <class Widget> using Held = std::shared_ptr<QPointer<Widget>>;

std::pair<std::function<QWidget*(FakeViewEnvironment&)>, std::function<void(FakeViewEnvironment&)>>
dials() {
    auto moving = std::make_shared<QPointer<MeterDialRowView>>();
    auto make = [moving](FakeViewEnvironment& environment) -> QWidget* {
        auto* widget = new QWidget;
        widget->setFixedWidth(640);
        auto* layout = specimen::column(*widget, 10);
        layout->addWidget(specimen::heading(environment, QStringLiteral("Scores 0, 7.25, 5, 10")));
        auto* still = new MeterDialRowView(environment, nullptr, locale);
        still->setDials(meters({0, 7.25, 5, 10}));
        layout->addWidget(still);
        layout->addSpacing(10);
        layout->addWidget(specimen::heading(
            environment, QStringLiteral("From 2, 8, 9.5, 12 to 8, 2, 3, 0.4, half-way")));
        auto* row = new MeterDialRowView(environment, nullptr, locale);
        row->setDials(meters({2, 8, 9.5, 12}));
        layout->addWidget(row);
        *moving = row;
        return widget;
    };
    auto settle = [moving](FakeViewEnvironment& environment) {
        if (*moving) {
            (*moving)->setDials(meters({8, 2, 3, 0.4}));
        }
        environment.advance(Seconds(0.3));
    };
    return {make, settle};
}

// The 24 hours up to Tuesday 12 March 2024, 16:00 UTC, in quarter hours merged by fill.
DayRibbon dayRibbon() {
    DayRibbon ribbon;
    const Date end = dateFromUnixSeconds(1'710'259'200);
    const Date start = end - std::chrono::hours(24);
    ribbon.window = {start, end};
    auto at = [&](double hours) {
        return start + std::chrono::duration_cast<Date::duration>(Seconds(hours * 3600));
    };
    auto clock = [&](double hours) {
        const int total = static_cast<int>(std::lround((hours + 16) * 60)) % (24 * 60);
        const int hour = total / 60;
        return Text::format("%d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, total % 60,
                            hour < 12 ? "AM" : "PM");
    };
    struct Block {
        double from;
        double to;
        PurposeFill fill;
        const char* app;
    };
    const std::vector<Block> blocks = {
        {0.0, 1.5, PurposeFill::of(Purpose::build), "Xcode"},
        {1.5, 2.0, PurposeFill::of(Purpose::communicate), "Slack"},
        {2.0, 3.25, PurposeFill::of(Purpose::research), "Safari"},
        {3.25, 3.5, PurposeFill::unclear(), "Several apps"},
        {3.5, 4.25, PurposeFill::of(Purpose::entertainment), "Music"},
        {4.25, 5.5, PurposeFill::unclear(), "Several apps"},
        {16.0, 17.0, PurposeFill::of(Purpose::communicate), "Mail"},
        {17.0, 18.0, PurposeFill::of(Purpose::meet), "Zoom"},
        {18.0, 20.75, PurposeFill::of(Purpose::build), "Xcode"},
        {20.75, 21.0, PurposeFill::activity(), "Finder"},
        {21.0, 22.0, PurposeFill::unclear(), "Several apps"},
        {22.0, 23.5, PurposeFill::of(Purpose::write), "Pages"},
    };
    for (const auto& block : blocks) {
        ribbon.segments.push_back(
            {{at(block.from), at(block.to)},
             block.fill,
             std::string(block.app) + " · " + clock(block.from) + " – " + clock(block.to)});
    }
    ribbon.nightIntervals = {{at(6), at(15)}};
    ribbon.videoIntervals = {{at(3.55), at(4.2)}, {at(12.0), at(12.05)}, {at(19.5), at(19.7)}};
    // Six hours apart, so that neither the moon nor "Now" runs into a label.
    for (int hours = 2; hours < 24; hours += 6) {
        ribbon.axisLabels.push_back({at(hours), clock(hours)});
    }
    ribbon.axisLabels.push_back({end, "Now"});
    return ribbon;
}

QWidget* ribbonPage(FakeViewEnvironment& environment, const QString& title, DayRibbon value,
                    QPointer<DayRibbonView>* held = nullptr) {
    auto* widget = new QWidget;
    widget->setFixedWidth(760);
    // Room above the band for the hover label.
    auto* layout = specimen::column(*widget, 10, 14);
    layout->addWidget(specimen::heading(environment, title));
    layout->addSpacing(36);
    auto* ribbon = new DayRibbonView(environment, std::move(value));
    layout->addWidget(ribbon);
    if (held != nullptr) {
        *held = ribbon;
    }
    return widget;
}

void hover(DayRibbonView& ribbon, double x) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), ribbon.mapToGlobal(QPointF(x, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&ribbon, &move);
}

Specimen ribbonHovered() {
    auto held = std::make_shared<QPointer<DayRibbonView>>();
    return {"day-ribbon",
            [held](FakeViewEnvironment& environment) {
                return ribbonPage(environment,
                                  QStringLiteral("The last 24 hours, hovering a meeting"),
                                  dayRibbon(), held.get());
            },
            [held](FakeViewEnvironment& environment) {
                environment.advance(Seconds(2));
                if (*held) {
                    hover(**held, (*held)->width() * 17.5 / 24);
                }
            }};
}

Specimen ribbonRevealing() {
    return {"day-ribbon-reveal",
            [](FakeViewEnvironment& environment) {
                return ribbonPage(environment, QStringLiteral("Revealing, 0.3 s in"), dayRibbon());
            },
            [](FakeViewEnvironment& environment) { environment.advance(Seconds(0.3)); }};
}

Specimen ribbonLoading() {
    return {"day-ribbon-loading",
            [](FakeViewEnvironment& environment) {
                DayRibbon loading = dayRibbon();
                loading.isLoading = true;
                return ribbonPage(environment, QStringLiteral("Loading"), loading);
            },
            [](FakeViewEnvironment& environment) {
                environment.setWallClock(
                    ShimmerGeometry::referenceDate() +
                    std::chrono::duration_cast<Date::duration>(Seconds(
                        600'000'000 * ShimmerGeometry::cycle + 0.4 * ShimmerGeometry::cycle)));
            }};
}

std::string hoursAndMinutes(double minutes) {
    const long total = std::lround(std::max(0.0, minutes));
    return Text::format("%ldh %02ldm", total / 60, total % 60);
}

QWidget* headlines(FakeViewEnvironment& environment, const QString& title) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 10);
    layout->addWidget(specimen::heading(environment, title));
    auto* row = new QHBoxLayout;
    row->setSpacing(48);
    auto* number = new HeadlineNumberView(environment, hoursAndMinutes);
    number->setValue(438);
    number->setLabel(QStringLiteral("screen time"));
    row->addWidget(number, 0, Qt::AlignTop);
    auto* placeholder = new HeadlineNumberView(environment, hoursAndMinutes);
    placeholder->setLabel(QStringLiteral("still loading"));
    placeholder->setPlaceholder(true);
    row->addWidget(placeholder, 0, Qt::AlignTop);
    auto* counter = new CountingTextView(environment, hoursAndMinutes, TextStyles::tileValue);
    counter->setValue(95);
    row->addWidget(counter, 0, Qt::AlignTop);
    row->addStretch(1);
    layout->addLayout(row);
    return widget;
}

} // namespace

std::vector<Specimen> dataSpecimens() {
    auto [makeDials, settleDials] = dials();
    return {
        {"meter-dials", makeDials, settleDials},
        ribbonHovered(),
        ribbonRevealing(),
        ribbonLoading(),
        {"headline-number",
         [](FakeViewEnvironment& environment) {
             return headlines(environment, QStringLiteral("Counted to the end"));
         },
         [](FakeViewEnvironment& environment) { environment.advance(Seconds(2)); }},
        {"counting",
         [](FakeViewEnvironment& environment) {
             return headlines(environment, QStringLiteral("0.25 s into the count"));
         },
         [](FakeViewEnvironment& environment) { environment.advance(Seconds(0.25)); }},
    };
}

} // namespace larkvale
