#pragma once

#include "Platform/PowerAssertions.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

namespace larkvale {

/// The PowerAssertions of a Linux desktop: the inhibitors every holder of which it can name.
///
/// - logind's (ListInhibitors on the system bus), by the holder's pid, named from /proc (else
///   by the name it gave). An idle inhibitor reads as PreventUserIdleDisplaySleep, a
///   sleep-only one as PreventUserIdleSystemSleep; delay inhibitors and the other kinds
///   prevent nothing and are left out.
/// - GNOME's session manager's (GetInhibitors; also MATE's and Cinnamon's, which answer
///   under its name), each by its application id, flags as above.
/// - KDE's power policy agent's (ListInhibitions), each by the application name it gave,
///   keeping the display on while the agent says a screen inhibition is held.
/// - Xfce's power manager's (GetInhibitors of org.freedesktop.PowerManagement.Inhibit), each
///   by the application name it gave; it keeps the display on while any is held.
///
/// Holders without a pid are listed under pid 0, one entry per name, so that two players
/// are two holders. A desktop that only says whether something inhibits names nobody and
/// adds nothing.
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
    void readLogind(const std::shared_ptr<Reading>& reading);
    void readGnome(const std::shared_ptr<Reading>& reading);
    void readGnomeInhibitor(const std::shared_ptr<Reading>& reading, const QString& path);
    void readKde(const std::shared_ptr<Reading>& reading);
    void readXfce(const std::shared_ptr<Reading>& reading);
    /// Sends `call` as one more part of the reading; `read` takes a successful reply.
    template <class Read>
    void part(const std::shared_ptr<Reading>& reading, const QDBusConnection& bus,
              const QDBusMessage& call, Read read);
    void finishIfDone(const std::shared_ptr<Reading>& reading);

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    std::shared_ptr<Reading> reading_;
    std::optional<std::vector<ProcessPowerAssertions>> last_;
};

} // namespace larkvale
