#include "Pages/Views/StatsPage.h"

#include "Components/Views/Charts.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/PeriodNavigator.h"
#include "Components/Views/QtText.h"
#include "Components/Views/RangePicker.h"
#include "Components/Views/ShareBarList.h"
#include "Components/Views/StatTileGrid.h"
#include "Pages/Views/PageAppearance.h"
#include "Pages/Views/PageBindings.h"
#include "Pages/Views/PageSection.h"
#include "Pages/Views/StatsPageLayout.h"

#include <QVBoxLayout>
#include <array>

namespace larkvale {

namespace {

struct TileSection {
    const char* title;
    std::vector<StatTileModel> StatsSections::*tiles;
};

constexpr std::array<TileSection, 3> tileSections = {{
    {"Time", &StatsSections::time},
    {"Focus", &StatsSections::focus},
    {"Habits", &StatsSections::habits},
}};

constexpr auto rhythmTitle = "Daily rhythm";

struct BarSection {
    const char* title;
    const char* emptyMessage;
    std::vector<ShareBar> StatsSections::*bars;
};

constexpr std::array<BarSection, 3> barSections = {{
    {"Modes", "No activity recorded yet.", &StatsSections::modes},
    {"Purposes", "No known purposes yet.", &StatsSections::purposes},
    {"Top apps", "No apps recorded yet.", &StatsSections::apps},
}};

} // namespace

StatsPage::StatsPage(std::shared_ptr<StatsPageModel> model, const ViewEnvironment& environment,
                     QWidget* parent)
    : QWidget(parent), model_(std::move(model)),
      picker_(new RangePicker(
          environment, model_->rangeBinding(),
          std::vector<TrendRange>(StatsPageModel::ranges.begin(), StatsPageModel::ranges.end()))),
      navigator_(new PeriodNavigator(
          environment, {}, false, [model = model_] { model->goBack(); },
          [model = model_] { model->goForward(); })),
      loading_(new EmptyState(environment, QStringLiteral("hourglass"), qText(loadingTitle),
                              qText(loadingMessage))),
      rhythm_(new RhythmChartView(environment, nullptr, model_->calendar())) {
    for (const TileSection& section : tileSections) {
        tiles_.push_back(new StatTileGrid(environment, std::nullopt, std::nullopt, {}));
        sections_.push_back(new PageSection(environment, qText(section.title), tiles_.back()));
    }
    sections_.push_back(new PageSection(environment, qText(rhythmTitle), rhythm_));
    for (const BarSection& section : barSections) {
        bars_.push_back(new ShareBarList(environment, {}, section.emptyMessage));
        sections_.push_back(new PageSection(environment, qText(section.title), bars_.back()));
    }
    std::vector<QWidget*> blocks{loading_};
    blocks.insert(blocks.end(), sections_.begin(), sections_.end());
    frame_ = new StatsPageLayout(picker_, navigator_, std::move(blocks));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame_);

    bindings_.push_back(
        showAndFollow(model_->range(), [this](TrendRange range) { showRange(*picker_, range); }));
    bindings_.push_back(showAndFollow(model_->periodLabel(), [this](const std::string& label) {
        navigator_->setLabel(qText(label));
    }));
    bindings_.push_back(showAndFollow(model_->periodOffset(), [this](int) {
        navigator_->setCanGoForward(model_->canGoForward());
    }));
    bindings_.push_back(showAndFollow(
        model_->sections(), [this](const StatsSections& sections) { showSections(sections); }));
    bindings_.push_back(
        showAndFollow(model_->rhythm(), [this](const std::vector<DailyRhythmPoint>& points) {
            // Hours are named on the clock of the calendar the period was cut in.
            rhythm_->setCalendar(model_->calendar());
            rhythm_->setChart(RhythmChart{points});
        }));
    bindings_.push_back(
        showAndFollow(model_->isLoading(), [this](bool isLoading) { showLoading(isLoading); }));
    PageAppearance::reportTo(*this, model_);
}

StatsPage::~StatsPage() = default;

void StatsPage::showSections(const StatsSections& sections) {
    for (std::size_t i = 0; i < tileSections.size(); ++i) {
        tiles_[i]->setTiles(sections.*tileSections[i].tiles);
    }
    for (std::size_t i = 0; i < barSections.size(); ++i) {
        bars_[i]->setBars(sections.*barSections[i].bars);
    }
}

void StatsPage::showLoading(bool isLoading) {
    loading_->setVisible(isLoading);
    for (PageSection* section : sections_) {
        section->setVisible(!isLoading);
    }
}

} // namespace larkvale
