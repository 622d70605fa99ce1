#include "Pages/AccountUpsellModel.h"
#include "Pages/Views/AccountFooter.h"
#include "Pages/Views/AccountPage.h"
#include "Pages/Views/AccountUpsellBanner.h"
#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/Gallery/SpecimenWorld.h"

#include <QVBoxLayout>
#include <chrono>
#include <memory>

namespace larkvale {

namespace {

std::shared_ptr<AccountPageModel> accountModel(SpecimenWorld& world) {
    return AccountPageModel::create(*world.connection, *world.sync, world.updateControl,
                                    world.mainQueue,
                                    {Locale("en_US"), Calendar("America/New_York")});
}

/// How far a browser sign-in has got when the page is drawn.
enum class SignInStep { none, waiting, noBrowser };

QWidget* accountPage(FakeViewEnvironment& environment, bool signedIn,
                     SignInStep step = SignInStep::none) {
    auto world = std::make_shared<SpecimenWorld>(environment, signedIn);
    if (signedIn) {
        world->uploadSomeEvents();
        world->updateControl.noteUpdateRequired(std::string(UpdateControl::defaultMessage));
        world->mainQueue.runPending();
    }
    if (step != SignInStep::none) {
        world->browser.succeeds = step != SignInStep::noBrowser;
        world->connection->signIn();
        world->mainQueue.runPending();
    }
    auto* page = new AccountPage(accountModel(*world), environment);
    page->setFixedSize(640, 260);
    new WorldKeeper(*page, world);
    return page;
}

/// The light in both states, one under the other, as narrow as a sidebar.
QWidget* footers(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setSpacing(14);
    for (bool signedIn : {true, false}) {
        auto world = std::make_shared<SpecimenWorld>(environment, signedIn);
        column->addWidget(new AccountFooter(accountModel(*world), environment));
        new WorldKeeper(*widget, world);
    }
    widget->setFixedWidth(200);
    return widget;
}

/// The offer after two days of use, above a page's content.
QWidget* banner(FakeViewEnvironment& environment) {
    auto world = std::make_shared<SpecimenWorld>(environment, false);
    for (int day = 2; day >= 1; --day) {
        for (int minute = 0; minute < 200; ++minute) {
            world->minutes.append(SessionMinute(Uuid::random(),
                                                world->clock.now() - std::chrono::days(day) +
                                                    std::chrono::minutes(minute),
                                                "America/New_York", "gallery"));
        }
    }
    auto model = AccountUpsellModel::create(*world->connection, world->settings, world->minutes,
                                            Calendar("America/New_York"),
                                            {world->mainQueue, world->background, world->clock});
    world->mainQueue.runPending();
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new AccountUpsellBanner(model, environment));
    widget->setFixedWidth(900);
    new WorldKeeper(*widget, world);
    return widget;
}

} // namespace

std::vector<Specimen> accountPageSpecimens() {
    return {
        {"account-signed-out", [](FakeViewEnvironment& e) { return accountPage(e, false); }, {}},
        {"account-signed-in", [](FakeViewEnvironment& e) { return accountPage(e, true); }, {}},
        {"account-signing-in",
         [](FakeViewEnvironment& e) { return accountPage(e, false, SignInStep::waiting); },
         {}},
        {"account-no-browser",
         [](FakeViewEnvironment& e) { return accountPage(e, false, SignInStep::noBrowser); },
         {}},
        {"account-footer", footers, {}},
        {"account-banner", banner, {}},
    };
}

} // namespace larkvale
