#pragma once

#include "Support/TemporaryDirectory.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace larkvale::Support {

/// A sound server of the test's own on a local socket, for what a real one never does: it
/// answers one client's handshake and list requests (every list empty), then writes what the
/// test queues, as fast as the client takes it.
class ScriptedSoundServer {
public:
    ScriptedSoundServer();
    /// Closes the connection and stops the server's thread.
    ~ScriptedSoundServer();

    ScriptedSoundServer(const ScriptedSoundServer&) = delete;
    ScriptedSoundServer& operator=(const ScriptedSoundServer&) = delete;

    /// Empty when listening; otherwise why not.
    const std::string& problem() const { return problem_; }
    /// "unix:" and the socket's path.
    std::string address() const { return "unix:" + socket_; }

    /// Writes `bytes` after everything queued before, once the client has its first lists.
    void send(std::string bytes);
    /// Blocks until at least `count` of the queued bytes are in the socket.
    void waitUntilWritten(std::size_t count);
    std::size_t written() const { return written_; }

    /// `count` control packets that nothing waits for (replies under a tag never asked),
    /// each with `payloadBytes` of payload (at least 10).
    static std::string ignoredPackets(std::size_t count, std::size_t payloadBytes);
    /// A header declaring `length` bytes on the control channel, without its payload.
    static std::string header(std::uint32_t length);

private:
    void serve();
    bool answerUntilListed(int client);

    TemporaryDirectory directory_;
    std::string socket_ = (directory_ / "native").string();
    int listener_ = -1;
    int client_ = -1;
    std::string problem_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queued_;
    bool stopping_ = false;
    std::atomic<std::size_t> written_{0};
    std::thread thread_;
};

} // namespace larkvale::Support
