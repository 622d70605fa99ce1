// Sample values for the foundation: palette, fills, hatch, text styles, card, shimmer,
// reveal and symbols.
#include "Components/Gallery/Specimen.h"
#include "Components/Gallery/SpecimenParts.h"
#include "Components/Palette.h"
#include "Components/ShimmerGeometry.h"
#include "Components/SymbolNames.h"
#include "Components/TextStyle.h"
#include "Components/Views/CardBackground.h"
#include "Components/Views/HatchPattern.h"
#include "Components/Views/LeadingRevealEffect.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PurposeFillView.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Shimmer.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextLabel.h"
#include "Core/RawValue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace larkvale {

namespace {

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QGridLayout* gridLayout(int horizontal, int vertical) {
    auto* layout = new QGridLayout;
    layout->setHorizontalSpacing(horizontal);
    layout->setVerticalSpacing(vertical);
    return layout;
}

/// A colour chip with its name under it.
class Swatch final : public ComponentWidget {
public:
    Swatch(const ViewEnvironment& environment, ColorToken color)
        : ComponentWidget(environment), color_(color) {
        setFixedSize(36, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(continuousRoundedRect(box, 6), color(color_));
        painter.setPen(QPen(color(Palette::hairline), 1));
        painter.drawPath(continuousRoundedRect(box, 6));
    }

private:
    ColorToken color_;
};

QWidget* chip(const ViewEnvironment& environment, ColorToken color, const QString& name) {
    auto* widget = new QWidget;
    // Cells of one width, so the swatches line up in columns.
    widget->setFixedWidth(100);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new Swatch(environment, color), 0, Qt::AlignHCenter);
    layout->addWidget(specimen::caption(environment, name), 0, Qt::AlignHCenter);
    return widget;
}

template <class Cases, class Name, class Color>
void chips(QVBoxLayout& into, const ViewEnvironment& environment, const QString& title,
           const Cases& cases, Name&& name, Color&& color) {
    into.addWidget(specimen::heading(environment, title));
    auto* grid = gridLayout(10, 10);
    int index = 0;
    for (const auto& each : cases) {
        grid->addWidget(chip(environment, color(each), name(each)), index / 8, index % 8,
                        Qt::AlignLeft | Qt::AlignTop);
        ++index;
    }
    grid->setColumnStretch(8, 1);
    into.addLayout(grid);
}

QWidget* palette(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 12);
    auto label = [](auto value) { return QString::fromStdString(Palette::label(value)); };
    auto color = [](auto value) { return Palette::color(value); };
    chips(*layout, environment, QStringLiteral("Modes"), allCases<Mode>(), label, color);
    chips(*layout, environment, QStringLiteral("Purposes"), allCases<Purpose>(), label, color);
    chips(*layout, environment, QStringLiteral("Meters"), allCases<Meter>(), label, color);
    chips(*layout, environment, QStringLiteral("Row types"), allCases<TableRowType>(), label,
          color);
    const std::vector<std::pair<QString, ColorToken>> kit = {
        {QStringLiteral("activity"), Palette::activity},
        {QStringLiteral("unclear"), Palette::unclear},
        {QStringLiteral("video"), Palette::video},
        {QStringLiteral("night"), Palette::night},
        {QStringLiteral("amber"), Palette::amber},
        {QStringLiteral("orange"), Palette::highlightGradient[1]},
        {QStringLiteral("redOrange"), Palette::redOrange},
        {QStringLiteral("cardFill"), Palette::cardFill},
        {QStringLiteral("hairline"), Palette::hairline},
        {QStringLiteral("track"), Palette::track},
        {QStringLiteral("placeholder"), Palette::placeholder},
        {QStringLiteral("shimmer"), Palette::shimmerHighlight},
        {QStringLiteral("sheen"), Palette::sheen},
        {QStringLiteral("accent"), ColorToken::named(SystemColor::accent)},
    };
    chips(
        *layout, environment, QStringLiteral("Kit colours"), kit,
        [](const auto& entry) { return entry.first; },
        [](const auto& entry) { return entry.second; });
    return widget;
}

QWidget* purposeFills(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 8);
    const std::vector<std::pair<QString, PurposeFill>> fills = {
        {QStringLiteral("Build"), PurposeFill::of(Purpose::build)},
        {QStringLiteral("Communicate"), PurposeFill::of(Purpose::communicate)},
        {QStringLiteral("Browse"), PurposeFill::of(Purpose::browse)},
        {QStringLiteral("Unknown"), PurposeFill::of(Purpose::unknown)},
        {QStringLiteral("Unclear"), PurposeFill::unclear()},
        {QStringLiteral("Activity"), PurposeFill::activity()},
    };
    auto* grid = gridLayout(12, 8);
    int row = 0;
    for (const auto& [name, fill] : fills) {
        grid->addWidget(new TextLabel(environment, TextStyles::body, name), row, 0);
        auto* bar = new PurposeFillView(environment, fill);
        bar->setFixedSize(200, 14);
        grid->addWidget(bar, row, 1);
        grid->addWidget(new PurposeDot(environment, fill, 8), row, 2, Qt::AlignCenter);
        grid->addWidget(new PurposeDot(environment, fill, 18), row, 3, Qt::AlignCenter);
        ++row;
    }
    layout->addLayout(grid);
    return widget;
}

/// Two hatched rectangles side by side in one painter: their lines run on unbroken.
class HatchPair final : public ComponentWidget {
public:
    explicit HatchPair(const ViewEnvironment& environment) : ComponentWidget(environment) {
        setFixedSize(320, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor unclear = color(Palette::unclear);
        HatchPattern::draw(painter, QRectF(0, 0, 137, height()), unclear);
        HatchPattern::draw(painter, QRectF(137, 0, 183, height()), unclear);
    }
};

QWidget* hatch(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 8);
    auto* pattern = new HatchPattern(environment);
    pattern->setFixedSize(320, 48);
    layout->addWidget(pattern);
    layout->addWidget(
        specimen::caption(environment, QStringLiteral("Two rectangles, one painter:")));
    layout->addWidget(new HatchPair(environment));
    return widget;
}

QWidget* textStyles(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 0);
    auto* grid = gridLayout(20, 10);
    const std::vector<std::tuple<QString, TextStyle, QString>> styles = {
        {QStringLiteral("pageTitle"), TextStyles::pageTitle, QStringLiteral("Activity")},
        {QStringLiteral("sectionTitle"), TextStyles::sectionTitle,
         QStringLiteral("Where your time went")},
        {QStringLiteral("body"), TextStyles::body,
         QStringLiteral("Sessions and system events appear here.")},
        {QStringLiteral("caption"), TextStyles::caption, QStringLiteral("Safari · github.com")},
        {QStringLiteral("secondaryCaption"), TextStyles::secondaryCaption,
         QStringLiteral("Every loaded row is hidden by the current filters.")},
        {QStringLiteral("timestamp"), TextStyles::timestamp,
         QStringLiteral("9:41:07 AM  10:11:11 PM")},
        {QStringLiteral("eyebrow"), TextStyles::eyebrow, QStringLiteral("LAST 24 HOURS")},
        {QStringLiteral("heroTitle"), TextStyles::heroTitle, QStringLiteral("Your last day")},
        {QStringLiteral("heroSubtitle"), TextStyles::heroSubtitle,
         QStringLiteral("Rebuilt from what this computer kept.")},
        {QStringLiteral("headlineNumber"), TextStyles::headlineNumber, QStringLiteral("7h 18m")},
        {QStringLiteral("tileValue"), TextStyles::tileValue, QStringLiteral("1,204")},
    };
    int row = 0;
    for (const auto& [name, style, sample] : styles) {
        grid->addWidget(specimen::caption(environment, name), row, 0,
                        Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(new TextLabel(environment, style, sample), row, 1,
                        Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    grid->addWidget(specimen::caption(environment, QStringLiteral("digits")), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    auto* digits = new QWidget;
    auto* digitRows = new QVBoxLayout(digits);
    digitRows->setContentsMargins(0, 0, 0, 0);
    digitRows->setSpacing(0);
    for (const auto* sample : {"1111111111", "0000000000", "9876543210"}) {
        digitRows->addWidget(
            new TextLabel(environment, TextStyles::tileValue, QString::fromLatin1(sample)));
    }
    grid->addWidget(digits, row, 1);
    layout->addLayout(grid);
    return widget;
}

QWidget* cardContent(const ViewEnvironment& environment, const QString& title) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(6);
    layout->addWidget(new SectionTitle(environment, title));
    auto* body = new TextLabel(environment, TextStyles::body,
                               QStringLiteral("A section on a subtle rounded fill, its border "
                                              "one device pixel wide."));
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addWidget(
        specimen::caption(environment, QStringLiteral("No padding of its own, no shadow.")));
    return content;
}

QWidget* card(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 16);
    auto* rounded = new CardBackground(environment);
    rounded->setContent(cardContent(environment, QStringLiteral("Card, radius 14")));
    rounded->setFixedWidth(340);
    layout->addWidget(rounded);
    auto* square = new CardBackground(environment);
    square->setCornerRadius(0);
    square->setContent(cardContent(environment, QStringLiteral("Card, radius 0")));
    square->setFixedWidth(340);
    layout->addWidget(square);
    return widget;
}

QWidget* shimmer(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 10);
    auto* wide = new ShimmerPlaceholder(environment);
    wide->setFixedSize(300, 40);
    wide->setCornerRadius(8);
    layout->addWidget(wide);
    auto* narrow = new ShimmerPlaceholder(environment);
    narrow->setFixedSize(100, 16);
    narrow->setCornerRadius(4);
    layout->addWidget(narrow);
    auto* label = new TextLabel(environment, TextStyles::headlineNumber, QStringLiteral("0h 00m"));
    new ShimmerEffect(environment, *label);
    layout->addWidget(label);
    auto* still = new ShimmerPlaceholder(environment);
    still->setFixedSize(300, 16);
    still->setCornerRadius(4);
    still->setActive(false);
    layout->addWidget(specimen::caption(environment, QStringLiteral("Inactive:")));
    layout->addWidget(still);
    return widget;
}

void settleShimmer(FakeViewEnvironment& environment) {
    // The band a third of the way across.
    const double cycles = 600'000'000;
    environment.setWallClock(ShimmerGeometry::referenceDate() +
                             std::chrono::duration_cast<Date::duration>(Seconds(
                                 cycles * ShimmerGeometry::cycle + 0.35 * ShimmerGeometry::cycle)));
}

QWidget* reveal(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 8);
    auto* grid = gridLayout(12, 10);
    const std::vector<std::pair<QString, double>> delays = {
        {QStringLiteral("0.45 s in, delay 0"), 0.0},
        {QStringLiteral("0.45 s in, delay 0.15 s"), 0.15},
        {QStringLiteral("0.45 s in, delay 0.3 s"), 0.3},
        {QStringLiteral("0.45 s in, delay 0.45 s"), 0.45},
    };
    int row = 0;
    for (const auto& [name, delay] : delays) {
        grid->addWidget(specimen::caption(environment, name), row, 0);
        auto* bar = new PurposeFillView(environment, PurposeFill::of(Purpose::build));
        bar->setFixedSize(260, 12);
        new LeadingRevealEffect(environment, *bar, false, Seconds(0.9), Seconds(delay));
        grid->addWidget(bar, row, 1);
        ++row;
    }
    layout->addLayout(grid);
    return widget;
}

QWidget* symbols(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 10);
    auto* grid = gridLayout(8, 12);
    std::vector<std::string_view> names(SymbolNames::bundled().begin(),
                                        SymbolNames::bundled().end());
    names.push_back("no.such.symbol");
    int index = 0;
    for (const auto name : names) {
        auto* cell = new QWidget;
        cell->setFixedWidth(112);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(4);
        auto* symbol = new SymbolView(environment, text(name), 22);
        if (index % 7 == 3) {
            symbol->setColor(ColorToken::named(SystemColor::accent));
        }
        cellLayout->addWidget(symbol, 0, Qt::AlignHCenter);
        // Long names break after their dots rather than anywhere.
        QString breakable = text(name);
        breakable.replace(QLatin1Char('.'), QStringLiteral(".\u200B"));
        auto* label = new TextLabel(
            environment, TextStyle::font(FontRole::caption2).colored(TextStyles::secondary),
            breakable);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        cellLayout->addWidget(label);
        grid->addWidget(cell, index / 7, index % 7, Qt::AlignTop);
        ++index;
    }
    layout->addLayout(grid);
    return widget;
}

} // namespace

std::vector<Specimen> foundationSpecimens() {
    return {
        {"palette", palette, {}},
        {"purpose-fills", purposeFills, {}},
        {"hatch", hatch, {}},
        {"text-styles", textStyles, {}},
        {"card", card, {}},
        {"shimmer", shimmer, settleShimmer},
        {"reveal", reveal,
         [](FakeViewEnvironment& environment) { environment.advance(Seconds(0.45)); }},
        {"symbols", symbols, {}},
    };
}

} // namespace larkvale
