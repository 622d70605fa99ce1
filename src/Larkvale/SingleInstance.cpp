#include "Larkvale/SingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace larkvale {

namespace {

using namespace std::chrono_literals;

// How long a later launch keeps trying: the holder may have taken the lock and not be
// listening yet.
constexpr auto forwardDeadline = 5s;

std::string nameFor(const std::filesystem::path& storageDirectory) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(storageDirectory.native()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return "larkvale-" + digest.toStdString();
}

bool isPeerThisUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                     &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(std::filesystem::path runtimeDirectory,
                               const std::filesystem::path& storageDirectory, QObject* parent)
    : QObject(parent), socketPath_(runtimeDirectory / (nameFor(storageDirectory) + ".socket")),
      lockPath_(runtimeDirectory / (nameFor(storageDirectory) + ".lock")) {}

SingleInstance::~SingleInstance() {
    if (server_ != nullptr) {
        server_->close();
    }
    if (lockDescriptor_ >= 0) {
        ::close(lockDescriptor_);
    }
}

std::filesystem::path SingleInstance::runtimeDirectory(const std::filesystem::path& fallback) {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/') {
        return fallback;
    }
    struct stat status {};
    // A directory others could write to would let them stand in for the first launch.
    if (::stat(value, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return fallback;
    }
    return value;
}

SingleInstance::Role SingleInstance::claim(const std::vector<std::string>& messages) {
    lockDescriptor_ =
        ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (lockDescriptor_ >= 0 && ::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockDescriptor_);
        lockDescriptor_ = -1;
        return forward(messages) ? Role::forwarded : Role::unreachable;
    }
    // Without a lock file (an unwritable directory) this launch runs alone as before.
    listen();
    return Role::primary;
}

bool SingleInstance::listen() {
    const auto path = QString::fromStdString(socketPath_.native());
    // Left behind by a holder that crashed: the lock says no one listens there now.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        return false;
    }
    ::chmod(socketPath_.c_str(), S_IRUSR | S_IWUSR);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!isPeerThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        const auto readAvailable = [socket, received] {
            received->append(socket->readAll());
            if (received->size() > maximumMessageBytes) {
                received->truncate(maximumMessageBytes);
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readAvailable);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received, readAvailable] {
            readAvailable();
            socket->deleteLater();
            QStringList messages;
            for (const QByteArray& line : received->split('\n')) {
                if (!line.isEmpty()) {
                    messages.append(QString::fromUtf8(line));
                }
            }
            if (!messages.isEmpty()) {
                Q_EMIT messagesReceived(messages);
            }
        });
        if (socket->bytesAvailable() > 0) {
            readAvailable();
        }
    }
}

bool SingleInstance::forward(const std::vector<std::string>& messages) const {
    QByteArray payload;
    for (const auto& message : messages) {
        // A line break would split one message into two.
        if (message.find('\n') == std::string::npos && !message.empty()) {
            payload.append(QByteArray::fromStdString(message)).append('\n');
        }
    }
    if (payload.isEmpty()) {
        payload = QByteArray(activateMessage.data(), static_cast<qsizetype>(activateMessage.size()))
                      .append('\n');
    }
    const auto deadline = std::chrono::steady_clock::now() + forwardDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(socketPath_.native()));
        if (socket.waitForConnected(1000)) {
            socket.write(payload);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
            }
            const bool written = socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                socket.waitForDisconnected(2000);
            }
            return written;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

} // namespace larkvale
