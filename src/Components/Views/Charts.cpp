#include "Components/Views/Charts.h"

#include <QVBoxLayout>

namespace larkvale {

namespace {

// On a dark window the fainter bars sink into it: the stronger hours read brighter there.
constexpr std::string_view darkCaption =
    "Taller bars mean more active minutes per day; brighter bars mean higher intensity.";

std::string_view captionFor(Appearance appearance) {
    return appearance == Appearance::dark ? darkCaption : RhythmChart::caption;
}

} // namespace

RhythmChartView::RhythmChartView(const ViewEnvironment& environment, QWidget* parent,
                                 Calendar calendar, DisplayLocale locale)
    : QWidget(parent),
      chart_(new ChartView<RhythmChart>(environment, this, std::move(calendar), std::move(locale))),
      caption_(new TextLabel(environment, TextStyles::secondaryCaption, QString(), this)) {
    auto say = [this](Appearance appearance) {
        const std::string_view text = captionFor(appearance);
        caption_->setTextIfChanged(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    say(environment.appearance());
    appearanceChange_ = environment.changed().connect(
        [say](const EnvironmentValues& values) { say(values.appearance); });
    caption_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(RhythmChart::captionSpacing));
    layout->addWidget(chart_);
    layout->addWidget(caption_);
}

} // namespace larkvale
