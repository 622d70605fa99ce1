#include "Components/Views/ShareBarList.h"

#include "Components/AccessibilityText.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace larkvale {

namespace {

/// The track over the full width and, from the leading edge, the part's share of it.
class ShareTrack final : public ComponentWidget {
public:
    explicit ShareTrack(const ViewEnvironment& environment) : ComponentWidget(environment) {
        setObjectName(QStringLiteral("bar"));
        setFixedHeight(ShareBarList::barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Accessibility::hide(*this);
    }

    void set(double share, const ColorToken& color) {
        if (share == share_ && color == color_) {
            return;
        }
        share_ = share;
        color_ = color;
        update();
    }

    /// The filled part's width.
    double filledWidth() const { return width() * share_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        const double radius = track.height() / 2;
        painter.fillPath(continuousRoundedRect(track, radius),
                         color(ColorToken::named(SystemColor::tertiaryFill)));
        const QRectF filled(track.topLeft(), QSizeF(filledWidth(), track.height()));
        if (filled.width() > 0) {
            painter.fillPath(continuousRoundedRect(filled, radius), color(color_));
        }
    }

private:
    double share_ = 0;
    ColorToken color_;
};

class ShareRow final : public QWidget {
public:
    ShareRow(const ViewEnvironment& environment, const ShareBar& bar) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        label_ = new ElidedLabel(environment, TextStyles::body);
        label_->setObjectName(QStringLiteral("label"));
        label_->setFixedWidth(ShareBarList::labelWidth);
        track_ = new ShareTrack(environment);
        value_ =
            new ElidedLabel(environment, TextStyles::body.tabular().colored(TextStyles::secondary));
        value_->setObjectName(QStringLiteral("value"));
        value_->setFixedWidth(ShareBarList::valueWidth);
        value_->setTrailingAligned(true);
        line->addWidget(label_, 0, Qt::AlignVCenter);
        line->addWidget(track_, 1, Qt::AlignVCenter);
        line->addWidget(value_, 0, Qt::AlignVCenter);
        set(bar);
    }

    void set(const ShareBar& bar) {
        if (bar_.set(bar) == ValueChange::unchanged) {
            return;
        }
        label_->setText(qText(bar.label));
        value_->setText(qText(bar.value));
        track_->set(bar.share, bar.color);
        Accessibility::combine(
            *this, QString::fromStdString(AccessibilityText::combined({bar.label, bar.value})));
    }

private:
    ShownValue<ShareBar> bar_;
    ElidedLabel* label_;
    ShareTrack* track_;
    ElidedLabel* value_;
};

} // namespace

ShareBarList::ShareBarList(const ViewEnvironment& environment, std::vector<ShareBar> bars,
                           const std::string& emptyMessage, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    empty_ = new TextLabel(environment, TextStyles::secondaryCaption, qText(emptyMessage));
    empty_->setWordWrap(true);
    // The page's text as given, never markup.
    empty_->setTextFormat(Qt::PlainText);
    column_->addWidget(empty_);
    rows_.emplace(*column_, 1);
    setBars(bars);
}

Reconciliation ShareBarList::setBars(const std::vector<ShareBar>& bars) {
    empty_->setVisible(bars.empty());
    return rows_->show(
        bars, [](const ShareBar& bar) { return bar.id; },
        [this](const ShareBar& bar) { return new ShareRow(environment_, bar); },
        [](QWidget& row, const ShareBar& bar) { static_cast<ShareRow&>(row).set(bar); });
}

void ShareBarList::setEmptyMessage(const std::string& message) {
    empty_->setTextIfChanged(qText(message));
}

} // namespace larkvale
