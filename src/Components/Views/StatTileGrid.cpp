#include "Components/Views/StatTileGrid.h"

#include "Components/TextStyle.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/StatTile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace larkvale {

namespace {

constexpr TextStyle headerStyle =
    TextStyle::font(FontRole::subheadline).weighted(FontWeight::semibold);

QString qTextOrEmpty(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

} // namespace

StatTileGrid::StatTileGrid(const ViewEnvironment& environment, std::optional<std::string> title,
                           std::optional<std::string> caption, std::vector<StatTileModel> tiles,
                           QWidget* parent)
    : QWidget(parent), environment_(environment) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    header_ = new QWidget;
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    title_ = new ElidedLabel(environment_, headerStyle);
    caption_ = new ElidedLabel(environment_, TextStyles::secondaryCaption);
    header->addWidget(title_, 0, Qt::AlignTop);
    header->addWidget(caption_, 0, Qt::AlignTop);
    header->addStretch(1);
    // Title and caption on one baseline.
    caption_->setContentsMargins(
        0, std::max(0, static_cast<int>(std::lround(title_->ascent() - caption_->ascent()))), 0, 0);
    column->addWidget(header_);
    auto* host = new QWidget;
    grid_ = new AdaptiveGridLayout(AdaptiveColumns{minimumTileWidth, std::nullopt, spacing},
                                   static_cast<int>(spacing), host);
    column->addWidget(host);
    tiles_.emplace(*grid_);
    setHeader(std::move(title), std::move(caption));
    setTiles(tiles);
}

void StatTileGrid::setHeader(std::optional<std::string> title, std::optional<std::string> caption) {
    header_->setVisible(title.has_value());
    title_->setText(qTextOrEmpty(title));
    caption_->setVisible(caption.has_value());
    caption_->setText(qTextOrEmpty(caption));
}

Reconciliation StatTileGrid::setTiles(const std::vector<StatTileModel>& tiles) {
    return tiles_->show(
        tiles, [](const StatTileModel& model) { return model.id; },
        [this](const StatTileModel& model) { return new StatTile(environment_, model); },
        [](QWidget& tile, const StatTileModel& model) {
            static_cast<StatTile&>(tile).setModel(model);
        });
}

} // namespace larkvale
