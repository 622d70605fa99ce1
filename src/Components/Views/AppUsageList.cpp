#include "Components/Views/AppUsageList.h"

#include "Components/AccessibilityText.h"
#include "Components/Palette.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/AppIconImage.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/LeadingRevealEffect.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PurposeFillView.h"
#include "Components/Views/QtText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace larkvale {

namespace {

QPainterPath capsule(const QRectF& rect) {
    return continuousRoundedRect(rect, rect.height() / 2);
}

/// The bar's fill: the purpose fill in a capsule. It alone is revealed; the track stays.
class CapsuleFill final : public ComponentWidget {
public:
    explicit CapsuleFill(const ViewEnvironment& environment, QWidget* parent)
        : ComponentWidget(environment, parent) {
        setObjectName(QStringLiteral("fill"));
        Accessibility::hide(*this);
    }

    void setFill(PurposeFill fill) {
        if (fill == fill_) {
            return;
        }
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PurposeFillView::paint(painter, capsule(QRectF(rect())), fill_, theme());
    }

private:
    PurposeFill fill_ = PurposeFill::activity();
};

/// The track over the full width, the fill from its leading edge.
class UsageTrack final : public ComponentWidget {
public:
    UsageTrack(const ViewEnvironment& environment, int index) : ComponentWidget(environment) {
        setObjectName(QStringLiteral("track"));
        setFixedHeight(static_cast<int>(AppUsageGeometry::barHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Accessibility::hide(*this);
        fill_ = new CapsuleFill(environment, this);
        new LeadingRevealEffect(environment, *fill_, false,
                                Seconds(AppUsageGeometry::revealDuration),
                                Seconds(AppUsageGeometry::revealDelay(index)));
    }

    void set(PurposeFill fill, double fraction) {
        fill_->setFill(fill);
        if (fraction != fraction_) {
            fraction_ = fraction;
            place();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(capsule(QRectF(rect())), color(Palette::track));
    }

    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        const double filled = AppUsageGeometry::barWidth(width(), fraction_);
        fill_->setGeometry(0, 0, static_cast<int>(std::lround(filled)), height());
    }

    CapsuleFill* fill_;
    double fraction_ = 0;
};

class UsageRow final : public QWidget {
public:
    UsageRow(const ViewEnvironment& environment, const AppUsageRow& row, int index) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        icon_ = new AppIconImage(environment, row.icon, AppUsageGeometry::iconSize);
        icon_->setObjectName(QStringLiteral("icon"));
        auto* names = new QWidget;
        names->setFixedWidth(static_cast<int>(AppUsageGeometry::nameWidth));
        auto* nameColumn = new QVBoxLayout(names);
        nameColumn->setContentsMargins(0, 0, 0, 0);
        nameColumn->setSpacing(1);
        name_ = new ElidedLabel(environment, TextStyles::body.weighted(FontWeight::medium));
        name_->setObjectName(QStringLiteral("name"));
        detail_ = new ElidedLabel(environment, TextStyles::secondaryCaption);
        detail_->setObjectName(QStringLiteral("detail"));
        nameColumn->addWidget(name_);
        nameColumn->addWidget(detail_);
        track_ = new UsageTrack(environment, index);
        duration_ =
            new ElidedLabel(environment, TextStyles::body.tabular().colored(TextStyles::secondary));
        duration_->setObjectName(QStringLiteral("duration"));
        duration_->setFixedWidth(static_cast<int>(AppUsageGeometry::durationWidth));
        duration_->setTrailingAligned(true);
        line->addWidget(icon_, 0, Qt::AlignVCenter);
        line->addWidget(names, 0, Qt::AlignVCenter);
        line->addWidget(track_, 1, Qt::AlignVCenter);
        line->addWidget(duration_, 0, Qt::AlignVCenter);
        set(row);
    }

    void set(const AppUsageRow& row) {
        if (row_.set(row) == ValueChange::unchanged) {
            return;
        }
        icon_->setIcon(row.icon);
        name_->setText(qText(row.name));
        detail_->setVisible(row.detail.has_value());
        detail_->setText(row.detail ? qText(*row.detail) : QString());
        track_->set(row.fill, row.fraction);
        duration_->setText(qText(row.duration));
        Accessibility::combine(*this, QString::fromStdString(AccessibilityText::combined(
                                          {row.name, row.detail.value_or(""), row.duration})));
    }

private:
    ShownValue<AppUsageRow> row_;
    AppIconImage* icon_;
    ElidedLabel* name_;
    ElidedLabel* detail_;
    UsageTrack* track_;
    ElidedLabel* duration_;
};

} // namespace

AppUsageList::AppUsageList(const ViewEnvironment& environment, std::vector<AppUsageRow> rows,
                           QWidget* parent)
    : QWidget(parent), environment_(environment) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    rows_.emplace(*column_);
    setRows(rows);
}

Reconciliation AppUsageList::setRows(const std::vector<AppUsageRow>& rows) {
    return rows_->show(
        rows, [](const AppUsageRow& row) { return row.id; },
        [this, &rows](const AppUsageRow& row) {
            // A new row's bar waits its turn by its place in the list.
            const auto index = static_cast<int>(&row - rows.data());
            return new UsageRow(environment_, row, index);
        },
        [](QWidget& widget, const AppUsageRow& row) { static_cast<UsageRow&>(widget).set(row); });
}

} // namespace larkvale
