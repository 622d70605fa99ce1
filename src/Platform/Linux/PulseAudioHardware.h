#pragma once

#include "Platform/AudioHardware.h"
#include "Platform/Linux/PulsePacketReader.h"

#include <memory>
#include <string>

namespace larkvale {

class MainQueue;

/// The AudioHardware of the sound server (PulseAudio, or PipeWire's pulse server), spoken to
/// in its native protocol over its local socket: one process object per playback stream
/// (sink input) and per recording stream (source output), running while not corked.
/// Recordings of a monitor source (what another output plays, as visualizers and screen
/// recorders take it) are not input and are left out. The pid and application id are the
/// stream's "application.process.id" and "application.id" properties.
///
/// The connection is read on the main thread as packets arrive, a bounded share per turn of
/// the event loop (PulsePacketReader); each change of the server's streams is read as a
/// whole list, so every answer is from that list and never waits. While
/// the server cannot be reached every read fails, and a read tries to connect again: at once,
/// then, while the server stays away, with 1, 2, 4 and at most `maximumReadsBetweenAttempts`
/// reads left out between attempts (two minutes at the 15 s audio poll).
class PulseAudioHardware final : public AudioHardware {
public:
    /// `server` as "unix:/path"; empty for the session's default (PULSE_SERVER's local
    /// sockets, then the user's and the system's socket).
    explicit PulseAudioHardware(MainQueue& mainQueue, std::string server = {});
    ~PulseAudioHardware() override;

    std::optional<std::vector<AudioObjectID>> processObjectList() override;
    std::optional<std::string> processBundleIdentifier(AudioObjectID process) override;
    std::optional<std::int32_t> processPID(AudioObjectID process) override;
    std::optional<std::uint32_t> processIsRunningOutput(AudioObjectID process) override;
    std::optional<std::uint32_t> processIsRunningInput(AudioObjectID process) override;

    /// How many stream lists have arrived from the server, for tests that wait for one.
    std::uint64_t listsReceived() const;

    /// What reading the connection has cost so far and the memory it holds now, for tests
    /// and benchmarks.
    struct Reading {
        PulsePacketReader::Cost cost;
        std::size_t heldBytes = 0;
    };
    Reading reading() const;

    struct Stream {
        AudioObjectID id = 0;
        std::optional<std::string> applicationId;
        std::optional<std::int32_t> pid;
        bool records = false;
        bool running = false;
    };
    struct Server;

    static constexpr int maximumReadsBetweenAttempts = 7;

private:
    const Stream* find(AudioObjectID process) const;
    void reconnectWhenDue();

    std::shared_ptr<Server> server_;
    int readsSinceAttempt_ = 0;
    int readsBetweenAttempts_ = 0;
};

} // namespace larkvale
