#pragma once

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace larkvale {

/// One running program per user and storage directory. The first launch holds a lock and
/// listens on a local socket that only its user can reach; a later launch hands what it was
/// asked to open (or "activate") to the first one and ends. A connection from a process of
/// another user is closed unread. Plain Unix sockets watched by the event loop: the program
/// needs no network library for this.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    /// What a launch without anything to open hands over.
    static constexpr std::string_view activateMessage = "activate";
    /// The most one launch may hand over; anything beyond is dropped.
    static constexpr qint64 maximumMessageBytes = 64 * 1024;

    enum class Role {
        /// This process holds the lock and listens.
        primary,
        /// Another process holds it and has been handed the messages.
        forwarded,
        /// Another process holds it but could not be reached.
        unreachable,
    };

    /// The line that hands a later launch's activation token (xdg-activation, from the
    /// launcher) to the first, which raises its window with it; empty for a token that is
    /// not a short run of printable ASCII.
    static std::string activationTokenMessage(std::string_view token);
    /// The token such a line carries; none for any other message.
    static std::optional<std::string> activationToken(std::string_view message);

    /// The lock and the socket for `storageDirectory` live in `runtimeDirectory`.
    SingleInstance(std::filesystem::path runtimeDirectory,
                   const std::filesystem::path& storageDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// $XDG_RUNTIME_DIR when it is an absolute path to a directory of this user that no one
    /// else may write to; otherwise `fallback` (the storage directory, which is the user's own).
    static std::filesystem::path runtimeDirectory(const std::filesystem::path& fallback);

    /// Takes the lock and listens, or hands `messages` (one line each) to the holder.
    Role claim(const std::vector<std::string>& messages);

    const std::filesystem::path& socketPath() const { return socketPath_; }
    const std::filesystem::path& lockPath() const { return lockPath_; }

Q_SIGNALS:
    /// What a later launch handed over, in its order.
    void messagesReceived(const QStringList& messages);

private:
    /// One later launch's connection, read until it closes.
    struct Handoff {
        FileDescriptor socket;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
    };

    bool listen();
    bool forward(const std::vector<std::string>& messages) const;
    void acceptConnections();
    void readFrom(int descriptor);

    std::filesystem::path socketPath_;
    std::filesystem::path lockPath_;
    int lockDescriptor_ = -1;
    FileDescriptor server_;
    std::unique_ptr<QSocketNotifier> serverNotifier_;
    std::map<int, Handoff> handoffs_;
};

} // namespace larkvale
