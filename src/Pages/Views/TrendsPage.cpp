#include "Pages/Views/TrendsPage.h"

#include "Components/Views/EmptyState.h"
#include "Components/Views/QtText.h"
#include "Components/Views/RecommendationList.h"
#include "Components/Views/StatTileGrid.h"
#include "Pages/BestsAndStreaksTiles.h"
#include "Pages/Views/PageAppearance.h"
#include "Pages/Views/PageBindings.h"
#include "Pages/Views/TrendChartSection.h"
#include "Pages/Views/TrendsPageLayout.h"

#include <QStackedLayout>
#include <algorithm>

namespace larkvale {

TrendsPage::TrendsPage(std::shared_ptr<TrendsPageModel> model, const ViewEnvironment& environment,
                       QWidget* parent)
    : QWidget(parent), model_(std::move(model)),
      loading_(new EmptyState(environment, QStringLiteral("hourglass"), qText(loadingTitle),
                              qText(loadingMessage()))),
      streaks_(new StatTileGrid(environment, streaksTitle, std::nullopt, {})),
      personalBests_(new StatTileGrid(environment, personalBestsTitle,
                                      BestsAndStreaksTiles::personalBestsCaption(), {})),
      recommendations_(new RecommendationList(environment, {})) {
    std::vector<QWidget*> charts;
    for (const TrendChart chart : allTrendCharts) {
        charts_.push_back(new TrendChartSection(model_, chart, environment));
        charts.push_back(charts_.back());
    }
    frame_ =
        new TrendsPageLayout(environment, charts, {streaks_, personalBests_}, recommendations_);
    pages_ = new QStackedLayout(this);
    pages_->addWidget(loading_);
    pages_->addWidget(frame_);

    bindings_.push_back(showAndFollow(
        model_->charts(),
        [this](const std::map<TrendChart, TrendChartState>& states) { showCharts(states); }));
    bindings_.push_back(
        showAndFollow(model_->streakTiles(), [this](const std::vector<StatTileModel>& tiles) {
            streaks_->setTiles(tiles);
        }));
    bindings_.push_back(
        showAndFollow(model_->personalBestTiles(), [this](const std::vector<StatTileModel>& tiles) {
            personalBests_->setTiles(tiles);
        }));
    bindings_.push_back(showAndFollow(model_->recommendations(),
                                      [this](const std::vector<Recommendation>& recommendations) {
                                          recommendations_->setRecommendations(recommendations);
                                      }));
    bindings_.push_back(showAndFollow(model_->isLoadingHistory(), [this](bool isLoading) {
        pages_->setCurrentWidget(isLoading ? static_cast<QWidget*>(loading_) : frame_);
    }));
    PageAppearance::reportTo(*this, model_);
}

TrendsPage::~TrendsPage() = default;

void TrendsPage::showCharts(const std::map<TrendChart, TrendChartState>& states) {
    // Each chart is drawn in the calendar its period was cut in, which follows the user's zone.
    const Calendar calendar = model_->calendar();
    for (TrendChartSection* section : charts_) {
        const auto found = states.find(section->trendChart());
        if (found != states.end()) {
            section->showState(found->second, calendar);
        }
    }
}

std::string TrendsPage::loadingMessage() {
    return "Reading the last " + std::to_string(TrendsPageModel::historyDayCount) +
           " days of activity.";
}

QWidget& TrendsPage::current() const {
    return *pages_->currentWidget();
}

TrendChartSection& TrendsPage::chart(TrendChart chart) const {
    return **std::find_if(charts_.begin(), charts_.end(), [chart](TrendChartSection* section) {
        return section->trendChart() == chart;
    });
}

} // namespace larkvale
