#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/Gallery/SpecimenWorld.h"
#include "Pages/Views/ReportProblemPage.h"

#include <memory>

namespace larkvale {

namespace {

enum class Stage { writing, failed, sent };

/// The form signed out with a message typed; signed in after a refused send; or the
/// confirmation once a report went.
QWidget* reportProblem(FakeViewEnvironment& environment, Stage stage) {
    auto world = std::make_shared<SpecimenWorld>(environment, stage != Stage::writing);
    if (stage == Stage::failed) {
        world->backend->status = 503;
    }
    auto model = ReportProblemModel::create(*world->problems, *world->connection, world->mainQueue,
                                            Locale("en_US"));
    model->message().set("The Trends page stays empty after the update, although the "
                         "Activity page lists today's apps.");
    if (stage != Stage::writing) {
        // Sent once the window shows: showing a window anew starts over after a sent report.
        world->mainQueue.post([model] { model->send(); });
    }
    auto* page = new ReportProblemPage(
        model, [] {}, environment);
    new WorldKeeper(*page, world);
    return page;
}

void afterShowing(FakeViewEnvironment& environment) {
    environment.mainQueue().runPending();
}

} // namespace

std::vector<Specimen> reportProblemSpecimens() {
    return {
        {"report-problem",
         [](FakeViewEnvironment& e) { return reportProblem(e, Stage::writing); },
         {}},
        {"report-problem-failed",
         [](FakeViewEnvironment& e) { return reportProblem(e, Stage::failed); }, afterShowing},
        {"report-problem-sent",
         [](FakeViewEnvironment& e) { return reportProblem(e, Stage::sent); }, afterShowing},
    };
}

} // namespace larkvale
