#include "Components/Views/Charts.h"

#include <QVBoxLayout>

namespace larkvale {

RhythmChartView::RhythmChartView(const ViewEnvironment& environment, QWidget* parent,
                                 Calendar calendar, DisplayLocale locale)
    : QWidget(parent),
      chart_(new ChartView<RhythmChart>(environment, this, std::move(calendar), std::move(locale))),
      caption_(new TextLabel(environment, TextStyles::secondaryCaption,
                             QString::fromUtf8(RhythmChart::caption.data(),
                                               static_cast<qsizetype>(RhythmChart::caption.size())),
                             this)) {
    caption_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(RhythmChart::captionSpacing));
    layout->addWidget(chart_);
    layout->addWidget(caption_);
}

} // namespace larkvale
