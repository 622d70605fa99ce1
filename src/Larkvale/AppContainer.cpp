#include "Larkvale/AppContainer.h"

#include "Algorithm/ShippedPurposeTable.h"
#include "Larkvale/SystemServices.h"
#include "Storage/DeviceIdentity.h"
#include "Storage/Pruner.h"

#include <utility>

namespace larkvale {

namespace {

LogFailureReport reportingTo(ErrorReporter& reporter) {
    return [&reporter](std::string_view message, std::optional<std::string_view> detail,
                       std::string_view context) { reporter.report(message, detail, context); };
}

// Asked from background reads too, so never through the main thread's zone watcher.
std::string systemTimeZone() {
    return Calendar::currentTimeZoneIdentifier();
}

} // namespace

AppContainer::AppContainer(Services services)
    : services_(std::move(services)), layout(services_.storageDirectory),
      syncState_(layout.directory),
      eventStore(layout.directory, readChunkSize, syncState_, reportingTo(services_.errorReporter)),
      minuteStore(layout.directory, readChunkSize, syncState_, reportingTo(services_.errorReporter),
                  systemTimeZone),
      derivedStore_(layout.directory, services_.zone.calendar(), services_.errorReporter),
      settingsFile_(layout.directory, services_.errorReporter),
      settings(settingsFile_, services_.mainQueue), purposeOverrides(layout.directory),
      recorder(settings.settingsProvider(), eventStore, services_.mainQueue),
      recorderSeeded_(seedRecorder()),
      coordinator(eventStore, minuteStore, derivedStore_, settings, purposeOverrides,
                  recorder.eventPublisher(), services_.zone.calendar(),
                  {services_.mainQueue, services_.backgroundTasks, services_.clock,
                   [&zone = services_.zone] { return zone.calendar(); }}),
      deviceIdentifier(DeviceIdentity::identifier(layout)),
      logger(recorder, coordinator, settings.settingsProvider(), purposeTableProvider(),
             deviceIdentifier, services_.desktop, services_.clock, services_.mainQueue,
             services_.zone),
      connection(layout.tokenURL(),
                 {services_.credentialStore, services_.browser, services_.backgroundTasks,
                  services_.mainQueue, services_.errorReporter, services_.environment,
                  services_.configuredBackendURL, services_.callbackScheme, services_.http}),
      updateControl(services_.appVersion),
      updater(services_.updatePrompts == nullptr
                  ? AppUpdater{}
                  : AppUpdater::make(services_.bundleInfo,
                                     {services_.mainQueue, services_.backgroundTasks,
                                      services_.http, services_.browser, *services_.updatePrompts},
                                     services_.appVersion)),
      sync(eventStore, minuteStore, connection, updateControl,
           {services_.mainQueue, services_.backgroundTasks, services_.clock, services_.network,
            services_.errorReporter, services_.appVersion, services_.environment,
            services_.configuredBackendURL, services_.http, SyncManager::defaultTailPieceBytes,
            systemTimeZone}),
      toasts(services_.pages.continuousTimers), pastDaySource_(DerivedDaySource::of(coordinator)),
      activityModel(ActivityPageModel::make(
          {recorder.eventPublisher(), eventStore, minuteStore, derivedStore_, coordinator, settings,
           toasts},
          {services_.mainQueue, services_.backgroundTasks, services_.clock,
           [&accessibility = services_.pages.accessibility] { return accessibility.isTrusted(); },
           // The link of the "Title hidden" notice brings the Settings page forward.
           [&navigation = navigation] { navigation.selection.set(NavigationItem::settings); },
           &logRewrites})),
      // One source: the two pages hold each past day they show once.
      trendsModel(TrendsPageModel::create(pastDaySource_, settings.settings(), pageServices())),
      statsModel(StatsPageModel::create(pastDaySource_, settings.settings(), pageServices())),
      settingsModel(SettingsPageModel::create(
          {settings, layout, eventStore, minuteStore, derivedStore_, coordinator,
           services_.zone.calendar()},
          {services_.mainQueue, services_.backgroundTasks, services_.clock, services_.errorReporter,
           services_.pages.accessibility, services_.pages.saveDialog,
           services_.pages.folderRevealer, services_.pages.systemSettings,
           services_.pages.application, services_.appVersion, &logRewrites})),
      accountModel(AccountPageModel::create(connection, sync, updateControl, services_.mainQueue)),
      accountUpsellModel(AccountUpsellModel::create(
          connection, settings, minuteStore, services_.zone.calendar(),
          {services_.mainQueue, services_.backgroundTasks, services_.clock})),
      problemReporter(connection, sync, updateControl,
                      {services_.mainQueue, services_.backgroundTasks, services_.errorReporter,
                       services_.appVersion, services_.pages.operatingSystemVersion,
                       services_.environment, services_.configuredBackendURL, services_.http}),
      reportProblemModel(
          ReportProblemModel::create(problemReporter, connection, services_.mainQueue)),
      rewriteFollowers_(services_.mainQueue) {
    followLogRewrites();
}

AppContainer::~AppContainer() = default;

PageServices AppContainer::pageServices() {
    return {services_.mainQueue, services_.backgroundTasks, services_.clock};
}

void AppContainer::followLogRewrites() {
    // The days a page read before a purge ended may hold what it removed.
    rewriteFollowers_.follow(logRewrites.rewritten(), trendsModel,
                             [](TrendsPageModel& model, const void*) { model.forgetPastDays(); });
    rewriteFollowers_.follow(logRewrites.rewritten(), statsModel,
                             [](StatsPageModel& model, const void*) { model.forgetPastDays(); });
}

std::shared_ptr<PastDayPreviewModel> AppContainer::pastDayPreviewModel() {
    auto model = pastDayPreviewModel_.lock();
    if (!model) {
        model = PastDayPreviewModel::make(
            services_.pages.pastDayReading, services_.pages.applicationIcons,
            purposeTableProvider(), services_.clock, services_.mainQueue, services_.zone.calendar(),
            Locale::current(Locale::Category::time));
        pastDayPreviewModel_ = model;
    }
    return model;
}

SystemServices& AppContainer::system() {
    // Never destroyed, as the container: background work and Qt may still reach them at exit.
    static auto* const services = new SystemServices();
    return *services;
}

AppContainer& AppContainer::shared() {
    static auto* const container = new AppContainer(system().containerServices());
    return *container;
}

bool AppContainer::seedRecorder() {
    // The repeat filter then drops a presence event of the kind recorded last before quitting.
    auto newest = eventStore.events(std::nullopt, 1);
    recorder.seed(newest.empty() ? std::nullopt : std::optional<Event>(std::move(newest.front())));
    return true;
}

PurposeTableProvider AppContainer::purposeTableProvider() {
    // Read on every call: an edit of the overrides file counts without a restart.
    return [&overrides = purposeOverrides] {
        return shippedPurposeTable().overlaid(overrides.load());
    };
}

void AppContainer::pruneOldDataInBackground() {
    if (hasScheduledPruning_) {
        return;
    }
    const auto& calendar = services_.zone.calendar();
    const auto cutoff = calendar.adding(CalendarUnit::year, -1, services_.clock.now());
    if (!cutoff) {
        return;
    }
    hasScheduledPruning_ = true;
    services_.backgroundTasks.run(
        [&events = eventStore, &minutes = minuteStore, layout = layout, cutoff = *cutoff] {
            Pruner::prune(events, minutes, layout, cutoff, Calendar::current());
        });
}

void AppContainer::start() {
    if (hasStarted_) {
        return;
    }
    hasStarted_ = true;
    services_.errorReporter.start();
    coordinator.loadToday();
    logger.start();
    sync.start();
}

void AppContainer::stop() {
    // The logger first: what it writes as it stops must not wait for a later save.
    logger.stop();
    settings.flush();
    // Appends are written on the logs' own threads; the process ends without waiting for
    // them.
    eventStore.flush();
    minuteStore.flush();
}

} // namespace larkvale
