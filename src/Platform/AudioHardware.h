#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// Names one process object of the audio system while that process has streams.
using AudioObjectID = std::uint32_t;

/// The sound server's view of the processes that use audio: one process object per client
/// process, with its identity and whether it plays or records now.
///
/// Every read may fail (none): the object went away, or the server is not reachable. Used on
/// the main thread; answers come from what the adapter already knows and never wait on the
/// sound server.
class AudioHardware {
public:
    AudioHardware() = default;
    AudioHardware(const AudioHardware&) = delete;
    AudioHardware& operator=(const AudioHardware&) = delete;
    virtual ~AudioHardware() = default;

    /// The process objects, in the server's order.
    virtual std::optional<std::vector<AudioObjectID>> processObjectList() = 0;
    /// The process's application identifier (desktop-entry id), as the process gave it.
    virtual std::optional<std::string> processBundleIdentifier(AudioObjectID process) = 0;
    virtual std::optional<std::int32_t> processPID(AudioObjectID process) = 0;
    /// Non-zero while the process plays to an output.
    virtual std::optional<std::uint32_t> processIsRunningOutput(AudioObjectID process) = 0;
    /// Non-zero while the process records from an input (a microphone).
    virtual std::optional<std::uint32_t> processIsRunningInput(AudioObjectID process) = 0;
};

} // namespace larkvale
