#pragma once

#include "Components/ViewEnvironment.h"
#include "Core/Recommendation.h"

#include <QWidget>
#include <vector>

namespace larkvale {

class ListCard;
class TextLabel;

/// The recommendations as a card, one row each marked with a light bulb (title, then the
/// detail, both wrapping); with none, a single line saying so. Rows are kept by id.
class RecommendationList : public QWidget {
    Q_OBJECT

public:
    static constexpr auto emptyText =
        "No recommendations yet. Keep tracking and check back in a few days.";

    RecommendationList(const ViewEnvironment& environment,
                       std::vector<Recommendation> recommendations, QWidget* parent = nullptr);

    void setRecommendations(const std::vector<Recommendation>& recommendations);
    ListCard& card() const { return *card_; }

private:
    const ViewEnvironment& environment_;
    TextLabel* empty_;
    ListCard* card_;
};

} // namespace larkvale
