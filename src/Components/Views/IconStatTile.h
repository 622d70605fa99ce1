#pragma once

#include "Components/ShownValue.h"
#include "Components/StatTileModel.h"
#include "Components/Views/CardBackground.h"

namespace larkvale {

class ElidedLabel;
class ShimmerEffect;

/// The larger tile: a tinted symbol on a circle, the figure (shrinking to 70 % before it is
/// cut short), its label and a caption, on a card. While loading it shows "00:00 AM"
/// redacted, hides the caption and shimmers. One accessibility element.
///
/// Children carry object names: "badge", "value", "label", "caption".
class IconStatTile : public CardBackground {
    Q_OBJECT

public:
    IconStatTile(const ViewEnvironment& environment, IconStatTileModel model,
                 QWidget* parent = nullptr);

    ValueChange setModel(IconStatTileModel model);
    const IconStatTileModel& model() const { return model_.get(); }
    const ShimmerEffect& shimmer() const { return *shimmer_; }

private:
    void display(const IconStatTileModel& model);

    ShownValue<IconStatTileModel> model_;
    class Badge;
    Badge* badge_;
    ElidedLabel* value_;
    ElidedLabel* label_;
    ElidedLabel* caption_;
    ShimmerEffect* shimmer_;
};

} // namespace larkvale
