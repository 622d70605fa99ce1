#pragma once

#include "Components/ViewEnvironment.h"
#include "Pages/TrendsPageModel.h"
#include "Platform/Connection.h"

#include <QWidget>
#include <memory>
#include <vector>

class QStackedLayout;

namespace larkvale {

class EmptyState;
class RecommendationList;
class StatTileGrid;
class TrendChartSection;
class TrendsPageLayout;

/// The trends: the mode, purpose and signals charts, each with its own range and period,
/// then the streak and personal best tiles and the recommendations; or one placeholder
/// while the recent days are read. Shows what the model publishes and acts only through
/// it; tells it when the page comes on screen and leaves.
class TrendsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr auto loadingTitle = "Loading history";
    static constexpr auto streaksTitle = "Streaks";
    static constexpr auto personalBestsTitle = "Personal bests";

    TrendsPage(std::shared_ptr<TrendsPageModel> model, const ViewEnvironment& environment,
               QWidget* parent = nullptr);
    ~TrendsPage() override;

    /// "Reading the last 30 days of activity."
    static std::string loadingMessage();

    EmptyState& loadingState() const { return *loading_; }
    TrendsPageLayout& frame() const { return *frame_; }
    /// Whichever of the placeholder and the frame is shown.
    QWidget& current() const;
    TrendChartSection& chart(TrendChart chart) const;
    StatTileGrid& streaks() const { return *streaks_; }
    StatTileGrid& personalBests() const { return *personalBests_; }
    RecommendationList& recommendations() const { return *recommendations_; }

private:
    void showCharts(const std::map<TrendChart, TrendChartState>& states);

    std::shared_ptr<TrendsPageModel> model_;
    EmptyState* loading_;
    std::vector<TrendChartSection*> charts_;
    StatTileGrid* streaks_;
    StatTileGrid* personalBests_;
    RecommendationList* recommendations_;
    TrendsPageLayout* frame_;
    QStackedLayout* pages_;
    std::vector<Connection> bindings_;
};

} // namespace larkvale
