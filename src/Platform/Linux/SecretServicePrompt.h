#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <chrono>

namespace larkvale {

/// One prompt of the Secret Service (unlocking, creating a collection): shows it and waits,
/// in a local event loop, at most `limit` for its Completed signal from the service's owner.
/// Throws CredentialStoreError when it cannot be shown, is dismissed or times out (then it
/// is dismissed, so no dialog stays behind).
class SecretServicePrompt final : public QObject {
    Q_OBJECT

public:
    SecretServicePrompt(QDBusConnection bus, QString service, QString path);

    /// The prompt's result once completed.
    QDBusVariant run(std::chrono::milliseconds limit);

private Q_SLOTS:
    void completed(bool dismissed, const QDBusVariant& result);

Q_SIGNALS:
    void finished();

private:
    QDBusConnection bus_;
    QString service_;
    QString path_;
    bool done_ = false;
    bool dismissed_ = false;
    QDBusVariant result_;
};

} // namespace larkvale
