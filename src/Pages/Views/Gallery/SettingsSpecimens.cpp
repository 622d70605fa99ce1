#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/Gallery/SpecimenWorld.h"
#include "Pages/Views/SettingsPage.h"
#include "Pages/Views/SettingsPageLayout.h"

#include <QApplication>
#include <QScrollArea>
#include <memory>

namespace larkvale {

namespace {

constexpr int pageWidth = 720;

/// The whole form without the permission, so the switches that need it say so.
QWidget* settingsPage(FakeViewEnvironment& environment) {
    auto world = std::make_shared<SpecimenWorld>(environment, false);
    world->accessibility.trusted = false;
    for (const char* term : {"bank.example.com", "Private Browsing", "1Password"}) {
        world->settings.addBlocklistTerm(term);
    }
    auto model = SettingsPageModel::create(
        {world->settings, StorageLayout(world->path), world->events, world->minutes,
         world->dayFiles, world->coordinator, Calendar("America/New_York")},
        {world->mainQueue, world->background, world->clock, world->errorReporter,
         world->accessibilityStatus, world->saveDialog, world->desktop, world->desktop,
         world->application, "1.4.2"});
    world->mainQueue.runPending();
    auto* page = new SettingsPage(
        model, [](const std::string&) {}, environment);
    // Tall enough to show every section without scrolling, measured once shown (and so laid
    // out) off screen.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    QApplication::processEvents();
    page->setFixedSize(pageWidth, page->arrangement().scrollArea().widget()->sizeHint().height());
    new WorldKeeper(*page, world);
    return page;
}

} // namespace

std::vector<Specimen> settingsPageSpecimens() {
    return {{"settings-page", settingsPage, {}}};
}

} // namespace larkvale
