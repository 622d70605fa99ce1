// The stats page over a sample month: the month so far, today, and while it reads.
#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/Gallery/SampleActivity.h"
#include "Pages/Views/StatsPage.h"

namespace larkvale {

namespace {

std::function<QWidget*(FakeViewEnvironment&)> statsPage(TrendRange range, int height) {
    return [range, height](FakeViewEnvironment& environment) -> QWidget* {
        auto* frame =
            new SampleFrame(std::make_unique<SampleActivity>(environment), QSize(960, height));
        const auto model = StatsPageModel::create(
            frame->sample().source(), frame->sample().settings(), frame->sample().services());
        model->setRange(range);
        frame->setPage(new StatsPage(model, environment));
        return frame;
    };
}

} // namespace

std::vector<Specimen> statsPageSpecimens() {
    return {
        {"stats-page-month", statsPage(TrendRange::month, 1540), SampleActivity::deliver},
        {"stats-page-today", statsPage(TrendRange::day, 1500), SampleActivity::deliver},
        // Nothing handed over: the month's days are still being read.
        {"stats-page-loading", statsPage(TrendRange::month, 420), {}},
    };
}

} // namespace larkvale
