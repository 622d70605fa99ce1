#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/Gallery/SpecimenWorld.h"
#include "Pages/Views/ReportProblemPage.h"

#include <memory>

namespace larkvale {

namespace {

/// The form signed out, a message typed; or the confirmation once a report went.
QWidget* reportProblem(FakeViewEnvironment& environment, bool sent) {
    auto world = std::make_shared<SpecimenWorld>(environment, sent);
    auto model = ReportProblemModel::create(*world->problems, *world->connection, world->mainQueue,
                                            Locale("en_US"));
    model->message().set("The Trends page stays empty after the update, although the "
                         "Activity page lists today's apps.");
    if (sent) {
        model->send();
        world->mainQueue.runPending();
    }
    auto* page = new ReportProblemPage(
        model, [] {}, environment);
    new WorldKeeper(*page, world);
    return page;
}

} // namespace

std::vector<Specimen> reportProblemSpecimens() {
    return {
        {"report-problem", [](FakeViewEnvironment& e) { return reportProblem(e, false); }, {}},
        {"report-problem-sent", [](FakeViewEnvironment& e) { return reportProblem(e, true); }, {}},
    };
}

} // namespace larkvale
