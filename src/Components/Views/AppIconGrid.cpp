#include "Components/Views/AppIconGrid.h"

#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/AppIconImage.h"
#include "Components/Views/ElidedLabel.h"

#include <QVBoxLayout>

namespace larkvale {

namespace {

class IconCell final : public QWidget {
public:
    IconCell(const ViewEnvironment& environment, const AppIconGridItem& item) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        icon_ = new AppIconImage(environment, item.icon, AppUsageGeometry::gridIconSize);
        icon_->setObjectName(QStringLiteral("icon"));
        name_ = new ElidedLabel(environment, TextStyles::secondaryCaption);
        name_->setObjectName(QStringLiteral("name"));
        column->addWidget(icon_, 0, Qt::AlignHCenter);
        column->addWidget(name_, 0, Qt::AlignHCenter);
        set(item);
    }

    void set(const AppIconGridItem& item) {
        if (item_.set(item) == ValueChange::unchanged) {
            return;
        }
        icon_->setIcon(item.icon);
        name_->setText(QString::fromStdString(item.name));
        Accessibility::combine(*this, QString::fromStdString(item.name));
    }

private:
    ShownValue<AppIconGridItem> item_;
    AppIconImage* icon_;
    ElidedLabel* name_;
};

} // namespace

AppIconGrid::AppIconGrid(const ViewEnvironment& environment, std::vector<AppIconGridItem> items,
                         QWidget* parent)
    : QWidget(parent), environment_(environment) {
    grid_ = new AdaptiveGridLayout(columns, rowSpacing, this);
    cells_.emplace(*grid_);
    setItems(items);
}

Reconciliation AppIconGrid::setItems(const std::vector<AppIconGridItem>& items) {
    return cells_->show(
        items, [](const AppIconGridItem& item) { return item.id; },
        [this](const AppIconGridItem& item) { return new IconCell(environment_, item); },
        [](QWidget& cell, const AppIconGridItem& item) { static_cast<IconCell&>(cell).set(item); });
}

} // namespace larkvale
