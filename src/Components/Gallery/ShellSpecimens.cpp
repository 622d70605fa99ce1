// Sample values for the window's own pieces: the toast, the logos and icons, the window
// title, the aurora backdrop and the preview labels.
#include "Components/Gallery/Specimen.h"
#include "Components/Gallery/SpecimenParts.h"
#include "Components/ToastCenter.h"
#include "Components/Views/AppIcons.h"
#include "Components/Views/AuroraBackground.h"
#include "Components/Views/BadgedNote.h"
#include "Components/Views/CardBackground.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/GradientIconBadge.h"
#include "Components/Views/StatusLine.h"
#include "Components/Views/TextLabel.h"
#include "Components/Views/ToastOverlay.h"
#include "Components/Views/WindowTitle.h"
#include "Platform/Testing/ManualContinuousTimers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace larkvale {

namespace {

/// A window's content with a toast over it; owns the center and its timers.
class ToastStage final : public ComponentWidget {
public:
    explicit ToastStage(FakeViewEnvironment& environment)
        : ComponentWidget(environment), timers_(environment.mainQueue()), center_(timers_) {
        setFixedSize(440, 190);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        auto* card = new CardBackground(environment);
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(16, 14, 16, 14);
        inner->addWidget(new SectionTitle(environment, QStringLiteral("Activity")));
        inner->addWidget(
            specimen::caption(environment, QStringLiteral("Firefox · github.com · 12 min")));
        inner->addWidget(specimen::caption(environment, QStringLiteral("Terminal · 48 min")));
        inner->addStretch(1);
        card->setContent(content);
        layout->addWidget(card);
        new ToastOverlay(environment, center_, *this);
        center_.show("Window titles are no longer recorded");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), color(ColorToken::named(SystemColor::windowBackground)));
    }

private:
    ManualContinuousTimers timers_;
    ToastCenter center_;
};

QWidget* toast(FakeViewEnvironment& environment) {
    return new ToastStage(environment);
}

/// An icon image on a patch of panel, at the painter's own scale.
class IconSample final : public ComponentWidget {
public:
    IconSample(const ViewEnvironment& environment, std::function<QImage(double)> image, double side,
               std::optional<QColor> panel)
        : ComponentWidget(environment), image_(std::move(image)), side_(side),
          panel_(std::move(panel)) {
        setFixedSize(static_cast<int>(side + 16), static_cast<int>(side + 16));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (panel_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*panel_);
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        const double scale = painter.deviceTransform().m11();
        // Into the sample's square: a sample may be drawn from a finer image.
        painter.drawImage(QRectF(8, 8, side_, side_), image_(scale));
    }

private:
    std::function<QImage(double)> image_;
    double side_;
    std::optional<QColor> panel_;
};

QWidget* appIcons(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 10);
    const AppIcons& icons = AppIcons::shared();
    static const AppIcons missing{QString()};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    const QColor lightPanel(236, 236, 240);
    const QColor darkPanel(36, 36, 40);
    int column = 0;
    auto add = [&](const QString& name, std::function<QImage(double)> image, double side,
                   std::optional<QColor> panel) {
        grid->addWidget(new IconSample(environment, std::move(image), side, panel), 0, column,
                        Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(specimen::caption(environment, name), 1, column, Qt::AlignHCenter);
        ++column;
    };
    add(
        QStringLiteral("tray, light"),
        [&](double s) { return icons.menuBarImage(std::nullopt, Appearance::light, s); },
        AppIcons::menuBarSide, lightPanel);
    add(
        QStringLiteral("tray, dark"),
        [&](double s) { return icons.menuBarImage(std::nullopt, Appearance::dark, s); },
        AppIcons::menuBarSide, darkPanel);
    add(
        QStringLiteral("badge D"),
        [&](double s) { return icons.menuBarImage(QStringLiteral("D"), Appearance::light, s); },
        AppIcons::menuBarSide, lightPanel);
    add(
        QStringLiteral("badge β"),
        [&](double s) { return icons.menuBarImage(QStringLiteral("\u03B2"), Appearance::dark, s); },
        AppIcons::menuBarSide, darkPanel);
    add(
        QStringLiteral("paused, light"),
        [&](double s) {
            return icons.menuBarImage(QStringLiteral("D"), {Appearance::light, true}, s);
        },
        AppIcons::menuBarSide, lightPanel);
    add(
        QStringLiteral("paused, dark"),
        [&](double s) {
            return icons.menuBarImage(std::nullopt, {Appearance::dark, true}, s);
        },
        AppIcons::menuBarSide, darkPanel);
    for (const auto& [name, panel] :
         {std::pair{QStringLiteral("unknown panel, light"), lightPanel},
          std::pair{QStringLiteral("unknown panel, dark"), darkPanel}}) {
        add(
            name, [&](double s) { return icons.menuBarImage(std::nullopt, {}, s); },
            AppIcons::menuBarSide, panel);
    }
    add(
        QStringLiteral("sidebar"),
        [&](double s) { return icons.sidebarImage(QColor(0, 112, 240), s); }, AppIcons::sidebarSide,
        std::nullopt);
    add(
        QStringLiteral("title, light"),
        [&](double s) { return icons.titleImage(Appearance::light, s, Qt::gray); },
        AppIcons::titleSide, lightPanel);
    add(
        QStringLiteral("title, dark"),
        [&](double s) { return icons.titleImage(Appearance::dark, s, Qt::gray); },
        AppIcons::titleSide, darkPanel);
    add(
        QStringLiteral("missing"),
        [&](double s) { return missing.menuBarImage(std::nullopt, Appearance::light, s); },
        AppIcons::menuBarSide, lightPanel);
    layout->addWidget(
        specimen::heading(environment, QStringLiteral("Tray, sidebar and title icons")));
    layout->addLayout(grid);

    layout->addWidget(specimen::heading(environment, QStringLiteral("Logos, large")));
    auto* logos = new QHBoxLayout;
    logos->setSpacing(14);
    logos->addWidget(new IconSample(
        environment, [&](double s) { return icons.sidebarImage(QColor(28, 28, 30), s * 6); }, 96,
        lightPanel));
    logos->addWidget(new IconSample(
        environment, [&](double s) { return icons.titleImage(Appearance::light, s * 7, Qt::gray); },
        96, QColor(250, 250, 252)));
    logos->addWidget(new IconSample(
        environment, [&](double s) { return icons.titleImage(Appearance::dark, s * 7, Qt::gray); },
        96, darkPanel));
    logos->addStretch(1);
    layout->addLayout(logos);
    return widget;
}

QWidget* windowTitle(FakeViewEnvironment& environment) {
    static const AppIcons missing{QString()};
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 10);
    layout->addWidget(new WindowTitle(environment, QStringLiteral("Larkvale"), AppIcons::shared()));
    layout->addWidget(new WindowTitle(environment, QStringLiteral("Report a Problem"), missing));
    return widget;
}

QWidget* aurora(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(640);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new AuroraBackground(environment);
    layout->addWidget(backdrop);
    auto* over = new QVBoxLayout(backdrop);
    over->setContentsMargins(32, 48, 32, 32);
    over->addWidget(
        new TextLabel(environment, TextStyles::eyebrow, QStringLiteral("LAST 24 HOURS")));
    over->addWidget(
        new TextLabel(environment, TextStyles::heroTitle, QStringLiteral("Your last day")));
    over->addWidget(new TextLabel(environment, TextStyles::heroSubtitle,
                                  QStringLiteral("Rebuilt from what this computer kept.")));
    over->addStretch(1);
    return widget;
}

QWidget* previewLabels(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(460);
    auto* layout = specimen::column(*widget, 14);
    layout->addWidget(specimen::heading(environment, QStringLiteral("Status lines")));
    layout->addWidget(new StatusLine(environment, QStringLiteral("Reading the system journal…")));
    layout->addWidget(
        new StatusLine(environment, QStringLiteral("Found 14 hours of activity"), false));
    layout->addWidget(specimen::heading(environment, QStringLiteral("Badges, 40 and 32")));
    auto* badges = new QHBoxLayout;
    badges->setSpacing(18);
    badges->addWidget(new GradientIconBadge(environment, QStringLiteral("clock")));
    badges->addWidget(new GradientIconBadge(environment, QStringLiteral("flame.fill")));
    badges->addWidget(new GradientIconBadge(environment, QStringLiteral("lock.shield.fill"), 32));
    badges->addWidget(new GradientIconBadge(environment, QStringLiteral("hourglass"), 32));
    badges->addStretch(1);
    layout->addLayout(badges);
    layout->addWidget(specimen::heading(environment, QStringLiteral("Badged notes")));
    layout->addWidget(new BadgedNote(environment, QStringLiteral("lock.shield.fill"),
                                     QStringLiteral("Nothing left this computer"),
                                     QStringLiteral("The preview was built from files and logs "
                                                    "already on this machine. Nothing is sent "
                                                    "until you sign in and choose to.")));
    layout->addWidget(new BadgedNote(environment, QStringLiteral("sunrise.fill"),
                                     QStringLiteral("Ready tomorrow"),
                                     QStringLiteral("Keep Larkvale running.")));
    return widget;
}

} // namespace

std::vector<Specimen> shellSpecimens() {
    return {
        {"toast", toast,
         [](FakeViewEnvironment& environment) { environment.advance(Seconds(0.3)); }},
        {"app-icons", appIcons, {}},
        {"window-title", windowTitle, {}},
        {"aurora", aurora, {}},
        {"preview-labels", previewLabels,
         [](FakeViewEnvironment& environment) { environment.advance(Seconds(0.25)); }},
    };
}

} // namespace larkvale
