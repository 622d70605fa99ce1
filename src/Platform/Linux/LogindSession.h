#pragma once

#include "Platform/Signal.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace larkvale {

/// This desktop session as logind (org.freedesktop.login1 on the system bus) tells it:
/// system sleep and wake, shutdown, the end of the session, and the session's lock state.
///
/// Signals are heard only from the connection that owns logind's name: the bus routes each
/// match by that name, so another process's copy of a signal never arrives. While awake, a
/// delay inhibitor is held so that the system waits for willSleep's observers (which write
/// the "slept" record) before it sleeps; it is released right after them and taken again on
/// wake.
///
/// Lives on the main thread; every signal is emitted there.
class LogindSession final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.login1";

    /// `systemBus` is where logind lives (the system bus in production, a test's bus in
    /// tests). Resolving the session and taking the inhibitor run in the background; until
    /// then the lock state is unknown.
    explicit LogindSession(QDBusConnection systemBus);
    ~LogindSession() override;

    /// The system goes to sleep once the observers return.
    const Signal<>& willSleep() const { return willSleep_; }
    const Signal<>& didWake() const { return didWake_; }
    /// The machine shuts down or this session ends (logout): logging should stop now, so the
    /// last minute is kept.
    const Signal<>& sessionEnding() const { return sessionEnding_; }
    /// The session's LockedHint changed: true when locked. Carries the sender's unique name.
    const Signal<bool, const std::string&>& lockedChanged() const { return lockedChanged_; }

    /// The session's object path; empty until resolved.
    const QString& sessionPath() const { return sessionPath_; }
    /// Whether the delay inhibitor is held now.
    bool holdsInhibitor() const { return inhibitor_.isValid(); }
    /// The lock state last heard; false while unknown.
    bool isLocked() const { return locked_; }

private Q_SLOTS:
    void prepareForSleep(bool sleeping);
    void prepareForShutdown(bool stopping);
    void sessionRemoved(const QString& id, const QDBusObjectPath& path);
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated, const QDBusMessage& message);

private:
    void resolveSession();
    void resolveSessionBy(const QString& method, const QVariant& argument, bool lastTry);
    void watchSession(const QString& path);
    void readLockedHint();
    void takeInhibitor();
    void releaseInhibitor();
    void noteLocked(bool locked, const std::string& sender);

    QDBusConnection bus_;
    QString sessionPath_;
    QDBusUnixFileDescriptor inhibitor_;
    bool locked_ = false;
    bool lockKnown_ = false;
    bool ending_ = false;
    Emitter<> willSleep_;
    Emitter<> didWake_;
    Emitter<> sessionEnding_;
    Emitter<bool, const std::string&> lockedChanged_;
};

} // namespace larkvale
