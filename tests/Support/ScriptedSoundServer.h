#pragma once

#include "Support/TemporaryDirectory.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace larkvale::Support {

/// A sound server of the test's own on a local socket, for what a real one never does. It
/// answers one client's handshake and list requests as a server with nothing playing (every
/// list empty), and writes what the test queues between its answers, as fast as the client
/// takes it.
class ScriptedSoundServer {
public:
    /// `firstSourcesAnswer`: the size of the payload of the answer to the first request for
    /// the sources; larger than 10, the answer is a refusal padded to that size. 0 answers
    /// with the empty list.
    explicit ScriptedSoundServer(std::size_t firstSourcesAnswer = 0);
    /// Closes the connection and stops the server's threads.
    ~ScriptedSoundServer();

    ScriptedSoundServer(const ScriptedSoundServer&) = delete;
    ScriptedSoundServer& operator=(const ScriptedSoundServer&) = delete;

    /// Empty when listening; otherwise why not.
    const std::string& problem() const { return problem_; }
    /// "unix:" and the socket's path.
    std::string address() const { return "unix:" + socket_; }

    /// Writes `bytes` (whole packets) after everything queued before, between two answers.
    void send(std::string bytes);
    /// Blocks until at least `count` of the queued bytes are in the socket.
    void waitUntilWritten(std::size_t count);

    /// `count` control packets that nothing waits for (replies under a tag never asked),
    /// each with `payloadBytes` of payload (at least 10).
    static std::string ignoredPackets(std::size_t count, std::size_t payloadBytes);
    /// A header declaring `length` bytes on the control channel, without its payload.
    static std::string header(std::uint32_t length);
    /// The news that a stream changed, after which a client reads the lists again.
    static std::string streamsChanged();

private:
    void answer();
    void write();

    TemporaryDirectory directory_;
    std::string socket_ = (directory_ / "native").string();
    std::size_t firstSourcesAnswer_;
    int listener_ = -1;
    int client_ = -1;
    std::string problem_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queued_;
    bool stopping_ = false;
    // Held while a whole answer or queued piece is written, so packets never interleave.
    std::mutex writeMutex_;
    std::atomic<std::size_t> written_{0};
    std::thread answerer_;
    std::thread writer_;
};

} // namespace larkvale::Support
