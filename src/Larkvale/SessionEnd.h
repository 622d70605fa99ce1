#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace larkvale {

/// Tells when the machine is about to shut down or reboot, through logind, and holds off
/// the shutdown (a delay lock) until the program has written what it must. A logout ends
/// the program by SIGTERM or SIGHUP instead (TerminationSignals), or by the display going
/// away.
class SessionEnd final : public QObject {
    Q_OBJECT

public:
    explicit SessionEnd(QObject* parent = nullptr);

    /// Lets the shutdown go on; called once the termination work is done.
    void release();

signals:
    void sessionEnding();

private slots:
    void prepareForShutdown(bool starting);

private:
    void takeDelayLock();

    QDBusUnixFileDescriptor delayLock_;
};

} // namespace larkvale
