#include "Larkvale/SingleInstance.h"

#include <QCryptographicHash>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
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

bool isPeerThisUser(int socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

// The socket's address; none when the path does not fit one.
std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return address;
}

sockaddr* asSocketAddress(sockaddr_un& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

// Writes all of `bytes`; a reader that went away is a failure, not a SIGPIPE.
bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(std::filesystem::path runtimeDirectory,
                               const std::filesystem::path& storageDirectory, QObject* parent)
    : QObject(parent), socketPath_(runtimeDirectory / (nameFor(storageDirectory) + ".socket")),
      lockPath_(runtimeDirectory / (nameFor(storageDirectory) + ".lock")) {}

SingleInstance::~SingleInstance() {
    if (server_) {
        ::unlink(socketPath_.c_str());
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

namespace {

constexpr std::string_view tokenPrefix = "activation-token ";

bool isToken(std::string_view token) {
    // Compositors hand out short opaque ids; anything else is not passed on.
    return !token.empty() && token.size() <= 256 &&
           std::ranges::all_of(token, [](char each) { return each > ' ' && each < 0x7f; });
}

} // namespace

std::string SingleInstance::activationTokenMessage(std::string_view token) {
    return isToken(token) ? std::string(tokenPrefix).append(token) : std::string();
}

std::optional<std::string> SingleInstance::activationToken(std::string_view message) {
    if (!message.starts_with(tokenPrefix) || !isToken(message.substr(tokenPrefix.size()))) {
        return std::nullopt;
    }
    return std::string(message.substr(tokenPrefix.size()));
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
    auto address = addressOf(socketPath_);
    if (!address) {
        return false;
    }
    // Left behind by a holder that crashed: the lock says no one listens there now.
    ::unlink(socketPath_.c_str());
    FileDescriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!server || ::bind(server.get(), asSocketAddress(*address), sizeof *address) != 0) {
        return false;
    }
    // Only this user may connect; a connection that slips in before this is refused by its
    // peer's user.
    ::chmod(socketPath_.c_str(), S_IRUSR | S_IWUSR);
    if (::listen(server.get(), SOMAXCONN) != 0) {
        ::unlink(socketPath_.c_str());
        return false;
    }
    server_ = std::move(server);
    serverNotifier_ = std::make_unique<QSocketNotifier>(server_.get(), QSocketNotifier::Read);
    connect(serverNotifier_.get(), &QSocketNotifier::activated, this,
            &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    for (;;) {
        FileDescriptor socket(
            ::accept4(server_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!socket) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return; // EAGAIN: no one else waiting
        }
        if (!isPeerThisUser(socket.get())) {
            continue; // closed unread
        }
        const int descriptor = socket.get();
        Handoff& connection = handoffs_[descriptor];
        connection.socket = std::move(socket);
        connection.notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(connection.notifier.get(), &QSocketNotifier::activated, this,
                [this, descriptor] { readFrom(descriptor); });
        readFrom(descriptor);
    }
}

void SingleInstance::readFrom(int descriptor) {
    const auto found = handoffs_.find(descriptor);
    if (found == handoffs_.end()) {
        return;
    }
    Handoff& connection = found->second;
    char buffer[4096];
    bool ended = false;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break; // more to come
        }
        if (count <= 0) {
            ended = true; // closed by the other launch, or failed
            break;
        }
        connection.received.append(buffer, count);
        if (connection.received.size() > maximumMessageBytes) {
            connection.received.truncate(maximumMessageBytes);
            ended = true;
            break;
        }
    }
    if (!ended) {
        return;
    }
    QStringList messages;
    for (const QByteArray& line : connection.received.split('\n')) {
        if (!line.isEmpty()) {
            messages.append(QString::fromUtf8(line));
        }
    }
    // The notifier may be the one calling: it goes once control is back in the event loop.
    connection.notifier->setEnabled(false);
    connection.notifier.release()->deleteLater();
    handoffs_.erase(found);
    if (!messages.isEmpty()) {
        Q_EMIT messagesReceived(messages);
    }
}

bool SingleInstance::forward(const std::vector<std::string>& messages) const {
    std::string payload;
    for (const auto& message : messages) {
        // A line break would split one message into two.
        if (message.find('\n') == std::string::npos && !message.empty()) {
            payload.append(message).append(1, '\n');
        }
    }
    if (payload.empty()) {
        payload.append(activateMessage).append(1, '\n');
    }
    auto address = addressOf(socketPath_);
    if (!address) {
        return false;
    }
    // A holder that stops reading, or whose backlog is full, fails the write or the connect
    // after this long instead of holding this launch.
    const timeval patience{2, 0};
    const auto deadline = std::chrono::steady_clock::now() + forwardDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!socket) {
            return false;
        }
        ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        if (::connect(socket.get(), asSocketAddress(*address), sizeof *address) == 0) {
            return sendAll(socket.get(), payload);
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

} // namespace larkvale
