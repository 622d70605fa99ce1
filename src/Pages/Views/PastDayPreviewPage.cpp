#include "Pages/Views/PastDayPreviewPage.h"

#include "Components/AppUsage.h"
#include "Components/Palette.h"
#include "Components/StatTileModel.h"
#include "Components/SystemColor.h"
#include "Components/Views/AppIconGrid.h"
#include "Components/Views/AppUsageList.h"
#include "Components/Views/BadgedNote.h"
#include "Components/Views/CountingTextView.h"
#include "Components/Views/DayRibbonView.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/IconStatTile.h"
#include "Components/Views/PurposeShareBar.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/StatusLine.h"
#include "Pages/Overloaded.h"
#include "Pages/PastDayPreviewText.h"
#include "Pages/Views/PastDayPreviewLayout.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace larkvale {

namespace {

struct TileLook {
    std::string_view systemImage;
    ColorToken tint;
};

TileLook look(PastDayTile::Kind kind) {
    using Kind = PastDayTile::Kind;
    switch (kind) {
    case Kind::dayStarted:
        return {"sunrise.fill", ColorToken::named(SystemColor::orange)};
    case Kind::longestStretch:
        return {"timer", ColorToken::named(SystemColor::green)};
    case Kind::appSwitches:
        return {"arrow.left.arrow.right", ColorToken::named(SystemColor::blue)};
    case Kind::appsOpened:
        return {"square.grid.2x2.fill", ColorToken::named(SystemColor::blue)};
    case Kind::video:
        return {"play.rectangle.fill", Palette::video};
    case Kind::screenSessions:
        return {"display", ColorToken::named(SystemColor::purple)};
    }
    return {"display", ColorToken::named(SystemColor::blue)};
}

IconStatTileModel tileModel(const PastDayTile& tile) {
    const TileLook shown = look(tile.kind);
    return {std::string(shown.systemImage),
            tile.value,
            tile.label,
            tile.caption,
            shown.tint,
            tile.isPlaceholder};
}

DayRibbon ribbonOf(const PastDayPreviewDisplay& display) {
    return {display.window,     display.ribbonSegments, display.videoIntervals,
            display.axisLabels, display.nightIntervals, display.isLoadingSystemHistory};
}

} // namespace

PastDayPreviewPage::PastDayPreviewPage(std::shared_ptr<PastDayPreviewModel> model,
                                       std::function<void()> dismiss, std::function<void()> onClose,
                                       ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), dismiss_(std::move(dismiss)),
      onClose_(std::move(onClose)), environment_(environment) {
    PastDayPreviewLayout::Slots slots;
    slots.headline = [this] {
        headline_ = new HeadlineNumberView(
            environment_, [](double seconds) { return PastDayPreviewText::durationText(seconds); });
        headline_->setLabel(qText(headlineLabel));
        return headline_;
    };
    slots.ribbon = [this] { return ribbon_ = new DayRibbonView(environment_); };
    slots.status = [this] { return status_ = new StatusLine(environment_, QString()); };
    slots.stats = [this](QBoxLayout& row) { tiles_.emplace(row); };
    slots.breakdown = [this] {
        breakdown_ = new QWidget;
        auto* column = new QVBoxLayout(breakdown_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        purposes_ = new PastDayPreviewSection(environment_, qText(purposesTitle),
                                              [this](QVBoxLayout& card) {
                                                  shareBar_ = new PurposeShareBar(environment_, {});
                                                  appList_ = new AppUsageList(environment_, {});
                                                  card.addWidget(shareBar_);
                                                  card.addWidget(appList_);
                                              });
        openedApps_ = new PastDayPreviewSection(environment_, qText(openedAppsTitle),
                                                [this](QVBoxLayout& card) {
                                                    iconGrid_ = new AppIconGrid(environment_, {});
                                                    card.addWidget(iconGrid_);
                                                });
        nothingToReplay_ = new EmptyState(environment_, qText(nothingSymbol), qText(nothingTitle),
                                          qText(nothingMessage));
        column->addWidget(purposes_);
        column->addWidget(openedApps_);
        column->addWidget(nothingToReplay_);
        return breakdown_;
    };
    slots.footerNote = [this] {
        return new BadgedNote(environment_, qText(noteSymbol), qText(noteTitle),
                              qText(noteMessage));
    };
    slots.footerAction = [this](ControlSize size) {
        getStarted_ = new PushButton(
            environment_, PushButton::Look::prominent, qText(getStartedTitle),
            [this] {
                if (dismiss_) {
                    dismiss_();
                }
            },
            size);
        return getStarted_;
    };

    const PastDayPreviewDisplay& shown = model_->display().value();
    layout_ = new PastDayPreviewLayout(environment_, qText(eyebrow), qText(title),
                                       qText(shown.subtitle), slots);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(layout_);
    present(shown);
    displayChange_ = model_->display().changed.connect(
        [this](const PastDayPreviewDisplay& display) { present(display); });
}

IconStatTile* PastDayPreviewPage::tile(PastDayTile::Kind kind) const {
    return qobject_cast<IconStatTile*>(tiles_->widget(kind));
}

void PastDayPreviewPage::present(const PastDayPreviewDisplay& display) {
    layout_->setSubtitle(qText(display.subtitle));
    const bool shows = !display.isEmpty;

    headline_->setVisible(shows);
    headline_->setPlaceholder(display.isLoadingSystemHistory);
    headline_->setValue(display.screenTime.count());

    ribbon_->setVisible(shows);
    ribbon_->setRibbon(ribbonOf(display));

    status_->setVisible(display.statusText.has_value());
    if (display.statusText) {
        status_->setText(qText(*display.statusText));
        status_->setInProgress(display.isStatusInProgress);
    }

    static const std::vector<PastDayTile> none;
    tiles_->show(
        shows ? display.tiles : none, [](const PastDayTile& tile) { return tile.kind; },
        [this](const PastDayTile& tile) { return new IconStatTile(environment_, tileModel(tile)); },
        [](QWidget& widget, const PastDayTile& tile) {
            static_cast<IconStatTile&>(widget).setModel(tileModel(tile));
        });

    showBreakdown(display.breakdown);
    // Without it, an empty day left most of the window blank with no word of why.
    nothingToReplay_->setVisible(display.isEmpty);
    if (display.isEmpty) {
        breakdown_->show();
    }
}

void PastDayPreviewPage::showBreakdown(const PastDayPreviewDisplay::Breakdown& breakdown) {
    std::visit(Overloaded{
                   [this](const PastDayPreviewDisplay::Hidden&) {
                       purposes_->hide();
                       openedApps_->hide();
                   },
                   [this](const PastDayPreviewDisplay::Purposes& purposes) {
                       shareBar_->setEntries(purposes.shares);
                       std::vector<AppUsageRow> rows;
                       rows.reserve(purposes.apps.size());
                       for (const PastDayAppRow& app : purposes.apps) {
                           rows.emplace_back(app.bundleIdentifier,
                                             model_->icon(app.bundleIdentifier), app.name,
                                             app.detail, app.fill, app.fraction, app.duration);
                       }
                       appList_->setRows(rows);
                       openedApps_->hide();
                       purposes_->show();
                   },
                   [this](const PastDayPreviewDisplay::OpenedApps& opened) {
                       std::vector<AppIconGridItem> items;
                       items.reserve(opened.apps.size());
                       for (const PastDayOpenedApp& app : opened.apps) {
                           items.emplace_back(app.bundleIdentifier,
                                              model_->icon(app.bundleIdentifier), app.name);
                       }
                       iconGrid_->setItems(items);
                       purposes_->hide();
                       openedApps_->show();
                   },
               },
               breakdown);
    breakdown_->setVisible(!std::holds_alternative<PastDayPreviewDisplay::Hidden>(breakdown));
}

void PastDayPreviewPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimized window is not a new showing.
    if (!event->spontaneous()) {
        model_->load();
    }
}

void PastDayPreviewPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && onClose_) {
        onClose_();
    }
}

} // namespace larkvale
