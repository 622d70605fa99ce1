// The trends page over a sample month: each chart in a range of its own, and while the
// history is read.
#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/Gallery/SampleActivity.h"
#include "Pages/Views/TrendsPage.h"

namespace larkvale {

namespace {

QWidget* trendsPage(FakeViewEnvironment& environment, int height) {
    auto* frame =
        new SampleFrame(std::make_unique<SampleActivity>(environment), QSize(960, height));
    const auto model = TrendsPageModel::create(frame->sample().source(), frame->sample().settings(),
                                               frame->sample().services());
    model->setRange(TrendRange::day, TrendChart::mode);
    model->setRange(TrendRange::month, TrendChart::purpose);
    model->setRange(TrendRange::week, TrendChart::signals);
    frame->setPage(new TrendsPage(model, environment));
    return frame;
}

} // namespace

std::vector<Specimen> trendsPageSpecimens() {
    return {
        {"trends-page",
         [](FakeViewEnvironment& environment) { return trendsPage(environment, 1300); },
         SampleActivity::deliver},
        // Nothing handed over: the last 30 days are still being read.
        {"trends-page-loading",
         [](FakeViewEnvironment& environment) { return trendsPage(environment, 420); },
         {}},
    };
}

} // namespace larkvale
