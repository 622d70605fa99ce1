#pragma once

#include "Platform/PowerAssertions.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace larkvale {

/// The PowerAssertions of a Linux desktop: the idle and sleep inhibitors that logind lists
/// (ListInhibitors on the system bus) and those GNOME's session manager holds (GetInhibitors
/// on the session bus). An idle inhibitor (a video keeping the screen on) reads as
/// PreventUserIdleDisplaySleep, a sleep-only one as PreventUserIdleSystemSleep; delay
/// inhibitors and the other kinds prevent nothing and are left out.
///
/// logind names the holder's pid (its name is read from /proc, else the name it gave);
/// GNOME's inhibitors carry no pid, so they are listed under pid 0 with their application id
/// as the name.
///
/// Answers come from the last completed reading; each answer starts the next reading in the
/// background, so a poll sees what held at the previous poll or later. Lives on the main
/// thread.
class IdleInhibitorAssertions final : public QObject, public PowerAssertions {
public:
    IdleInhibitorAssertions(QDBusConnection systemBus, QDBusConnection sessionBus);
    ~IdleInhibitorAssertions() override;

    std::optional<std::vector<ProcessPowerAssertions>> assertionsByProcess() override;

    /// Whether a reading is under way, for tests that wait for one to finish.
    bool isReading() const { return reading_ != nullptr; }

private:
    struct Reading;

    void startReading();
    void readGnomeInhibitor(const std::shared_ptr<Reading>& reading, const QString& path);
    void finishIfDone(const std::shared_ptr<Reading>& reading);

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    std::shared_ptr<Reading> reading_;
    std::optional<std::vector<ProcessPowerAssertions>> last_;
};

} // namespace larkvale
