#pragma once

#include "Platform/AudioHardware.h"
#include "Platform/Testing/CallLog.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// A sound server the test fills in. A property left empty fails to read, as does any call
/// the log is told to fail. Logged as "processObjectList", "processBundleIdentifier <id>",
/// "processPID <id>", "processIsRunningOutput <id>", "processIsRunningInput <id>".
class FakeAudioHardware final : public AudioHardware {
public:
    struct Process {
        AudioObjectID object = 0;
        std::optional<std::string> bundleIdentifier{};
        std::optional<std::int32_t> processIdentifier{};
        std::optional<std::uint32_t> isRunningOutput = 0;
        std::optional<std::uint32_t> isRunningInput = 0;
    };

    std::optional<std::vector<AudioObjectID>> processObjectList() override;
    std::optional<std::string> processBundleIdentifier(AudioObjectID process) override;
    std::optional<std::int32_t> processPID(AudioObjectID process) override;
    std::optional<std::uint32_t> processIsRunningOutput(AudioObjectID process) override;
    std::optional<std::uint32_t> processIsRunningInput(AudioObjectID process) override;

    std::vector<Process> processes;
    CallLog log;

private:
    template <class T>
    std::optional<T> read(const char* call, AudioObjectID object,
                          std::optional<T> Process::*property);
};

} // namespace larkvale
