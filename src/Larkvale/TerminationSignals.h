#pragma once

#include <QObject>

class QSocketNotifier;

namespace larkvale {

/// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the Qt event loop, so that
/// termination work runs as it does when the user quits from the menu.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace larkvale
