#include "Platform/Linux/SecretServicePrompt.h"

#include "Platform/CredentialStore.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

namespace larkvale {

namespace {

const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

} // namespace

SecretServicePrompt::SecretServicePrompt(QDBusConnection bus, QString service, QString path)
    : bus_(std::move(bus)), service_(std::move(service)), path_(std::move(path)) {}

QDBusVariant SecretServicePrompt::run(std::chrono::milliseconds limit) {
    if (QCoreApplication::instance() == nullptr) {
        throw CredentialStoreError("the keyring asks the user, and there is no event loop to "
                                   "wait for the answer");
    }
    // Listens before showing it, so a quick answer is not missed; only the service's owner
    // can complete it.
    if (!bus_.connect(service_, path_, promptInterface, QStringLiteral("Completed"), this,
                      SLOT(completed(bool, QDBusVariant)))) {
        throw CredentialStoreError("the keyring's prompt could not be followed");
    }
    const auto reply = bus_.call(
        QDBusMessage::createMethodCall(service_, path_, promptInterface, QStringLiteral("Prompt"))
        << QString());
    if (reply.type() != QDBusMessage::ReplyMessage) {
        bus_.disconnect(service_, path_, promptInterface, QStringLiteral("Completed"), this,
                        SLOT(completed(bool, QDBusVariant)));
        throw CredentialStoreError("the keyring's prompt could not be shown: " +
                                   reply.errorMessage().toStdString());
    }
    if (!done_) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(this, &SecretServicePrompt::finished, &loop, &QEventLoop::quit);
        timer.start(limit);
        loop.exec();
    }
    bus_.disconnect(service_, path_, promptInterface, QStringLiteral("Completed"), this,
                    SLOT(completed(bool, QDBusVariant)));
    if (!done_) {
        bus_.call(QDBusMessage::createMethodCall(service_, path_, promptInterface,
                                                 QStringLiteral("Dismiss")),
                  QDBus::NoBlock);
        throw CredentialStoreError("the keyring's prompt was not answered in time");
    }
    if (dismissed_) {
        throw CredentialStoreError("the keyring's prompt was dismissed");
    }
    return result_;
}

void SecretServicePrompt::completed(bool dismissed, const QDBusVariant& result) {
    if (done_) {
        return;
    }
    done_ = true;
    dismissed_ = dismissed;
    result_ = result;
    Q_EMIT finished();
}

} // namespace larkvale
