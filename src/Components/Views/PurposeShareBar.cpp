#include "Components/Views/PurposeShareBar.h"

#include "Components/AccessibilityText.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/LeadingRevealEffect.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PurposeFillView.h"
#include "Components/Views/QtText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr double segmentRadius = 2;
constexpr int legendHorizontalSpacing = 18;
constexpr int legendVerticalSpacing = 8;
constexpr int dotDiameter = 8;

/// A dot of the part's fill, its label and its amount, always at full size.
class LegendChip final : public QWidget {
public:
    LegendChip(const ViewEnvironment& environment, const PurposeShareEntry& entry) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        dot_ = new PurposeDot(environment, entry.fill, dotDiameter);
        label_ = new ElidedLabel(environment, TextStyles::body.weighted(FontWeight::medium));
        label_->setObjectName(QStringLiteral("label"));
        value_ =
            new ElidedLabel(environment, TextStyles::body.tabular().colored(TextStyles::secondary));
        value_->setObjectName(QStringLiteral("value"));
        line->addWidget(dot_, 0, Qt::AlignVCenter);
        line->addWidget(label_, 0, Qt::AlignVCenter);
        line->addWidget(value_, 0, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        set(entry);
    }

    void set(const PurposeShareEntry& entry) {
        if (entry_.set(entry) == ValueChange::unchanged) {
            return;
        }
        dot_->setFill(entry.fill);
        label_->setText(qText(entry.label));
        value_->setText(qText(entry.value));
        Accessibility::combine(
            *this, QString::fromStdString(AccessibilityText::combined({entry.label, entry.value})));
        updateGeometry();
    }

private:
    ShownValue<PurposeShareEntry> entry_;
    PurposeDot* dot_;
    ElidedLabel* label_;
    ElidedLabel* value_;
};

} // namespace

/// The segments, each its fill in a rounded rectangle, the whole clipped to a capsule.
class PurposeShareBar::Bar final : public ComponentWidget {
public:
    explicit Bar(const ViewEnvironment& environment) : ComponentWidget(environment) {
        setObjectName(QStringLiteral("bar"));
        setFixedHeight(static_cast<int>(PurposeShareGeometry::barHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Accessibility::hide(*this);
    }

    void setEntries(const std::vector<PurposeShareEntry>& entries) {
        if (entries == entries_) {
            return;
        }
        entries_ = entries;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF bounds(rect());
        const auto segments = PurposeShareGeometry::segments(entries_, bounds.width());
        PaintLayer layer(painter, bounds);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!(segments[i].width > 0)) {
                continue;
            }
            const QRectF segment(segments[i].x, 0, segments[i].width, bounds.height());
            PurposeFillView::paint(layer.painter(), continuousRoundedRect(segment, segmentRadius),
                                   entries_[i].fill, theme());
        }
        // What reaches past the width, and the corners, go with the capsule.
        layer.maskWith(continuousRoundedRect(bounds, bounds.height() / 2));
        layer.composite();
    }

private:
    std::vector<PurposeShareEntry> entries_;
};

PurposeShareBar::PurposeShareBar(const ViewEnvironment& environment,
                                 std::vector<PurposeShareEntry> entries, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    bar_ = new Bar(environment);
    reveal_ = new LeadingRevealEffect(environment, *bar_, false, Seconds(0.9), Seconds(0.1));
    column->addWidget(bar_);
    auto* legendHost = new QWidget;
    legend_ = new FlowLayout(legendHorizontalSpacing, legendVerticalSpacing, legendHost);
    column->addWidget(legendHost);
    chips_.emplace(*legend_);
    setEntries(entries);
}

ComponentWidget& PurposeShareBar::bar() const {
    return *bar_;
}

Reconciliation PurposeShareBar::setEntries(const std::vector<PurposeShareEntry>& entries) {
    bar_->setEntries(entries);
    return chips_->show(
        entries, [](const PurposeShareEntry& entry) { return entry.id; },
        [this](const PurposeShareEntry& entry) { return new LegendChip(environment_, entry); },
        [](QWidget& chip, const PurposeShareEntry& entry) {
            static_cast<LegendChip&>(chip).set(entry);
        });
}

} // namespace larkvale
