#pragma once

// The composition root over a real storage directory in a temp dir, virtual time and the
// desktop's fakes, for the shell's tests.
#include "Larkvale/AbsentDesktop.h"
#include "Larkvale/AppContainer.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Files.h"
#include "Platform/Testing/FakeDesktopActions.h"
#include "Platform/Testing/InMemoryCredentialStore.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ManualNetworkAvailability.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TemporaryDirectory.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale::testing_shell {

// 2025-03-01 12:00 UTC.
const Date noon = dateFromUnixSeconds(1'740'830'400.0);

// Runs each task at once and counts them.
class CountingTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override {
        ++count;
        inline_.run(std::move(work));
    }
    int count = 0;

private:
    InlineBackgroundTasks inline_;
};

// The preview's reads never answer: these tests only look at which model is made.
class SilentReading final : public PastDayReading {
public:
    bool canReadFrontmostChanges() const override { return false; }
    void readSystemHistory(const DateInterval&, HistoryDone) override {}
    void readFrontmostChanges(const DateInterval&, ChangesDone) override {}
};

class NoIcons final : public ApplicationIcons {
public:
    std::optional<AppIconName> icon(std::string_view) const override { return std::nullopt; }
};

// Holds each task until the test runs it, in the order the test picks: a purge on one
// page's queue can then end after a read on another's.
class HeldTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override { held.push_back(std::move(work)); }
    void runOldest() {
        auto work = std::move(held.front());
        held.erase(held.begin());
        work();
    }
    void runNewest() {
        auto work = std::move(held.back());
        held.pop_back();
        work();
    }
    std::vector<std::function<void()>> held;
};

struct ContainerRig {
    AppContainer& build() { return build(tasks); }
    AppContainer& build(BackgroundTasks& background) {
        container.emplace(AppContainer::Services{
            queue,
            background,
            clock,
            zone,
            network,
            credentials,
            browser,
            reporter,
            CurlHttpTransport::shared(),
            desktop.ports(),
            {},
            directory.path(),
            // Nothing listens there: nothing reaches a backend from these tests.
            "http://127.0.0.1:9",
            "larkvale-test",
            "1.0",
            {timers, accessibility, saveDialog, desktopActions, desktopActions, lifecycle, reading,
             icons, "Test OS"},
            bundleInfo,
            updatePrompts});
        return *container;
    }

    boost::json::object bundleInfo;
    UpdatePrompts* updatePrompts = nullptr;
    Support::ScopedEnvironment tz{"TZ", "UTC"};
    Support::TemporaryDirectory directory;
    ManualClock clock{noon};
    ManualMainQueue queue{clock};
    CountingTasks tasks;
    LocalTimeZone zone{queue};
    ManualNetworkAvailability network{false};
    InMemoryCredentialStore credentials;
    RecordingBrowserOpener browser;
    ErrorReporter reporter{
        {directory.path(), {}, "http://127.0.0.1:9", CurlHttpTransport::shared(), "1.0", "test"}};
    AbsentDesktop desktop;
    ManualContinuousTimers timers{queue};
    AccessibilityStatus accessibility{desktop};
    ScriptedSaveDialog saveDialog;
    RecordingDesktop desktopActions;
    FakeApplicationLifecycle lifecycle;
    SilentReading reading;
    NoIcons icons;
    std::optional<AppContainer> container;
};

} // namespace larkvale::testing_shell
