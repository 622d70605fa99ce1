#include "Platform/Testing/FakeAudioHardware.h"

#include <algorithm>

namespace larkvale {

template <class T>
std::optional<T> FakeAudioHardware::read(const char* call, AudioObjectID object,
                                         std::optional<T> Process::*property) {
    if (log.record(std::string(call) + " " + std::to_string(object))) {
        return std::nullopt;
    }
    const auto found = std::ranges::find(processes, object, &Process::object);
    if (found == processes.end()) {
        return std::nullopt;
    }
    return (*found).*property;
}

std::optional<std::vector<AudioObjectID>> FakeAudioHardware::processObjectList() {
    if (log.record("processObjectList")) {
        return std::nullopt;
    }
    std::vector<AudioObjectID> objects;
    for (const Process& process : processes) {
        objects.push_back(process.object);
    }
    return objects;
}

std::optional<std::string> FakeAudioHardware::processBundleIdentifier(AudioObjectID process) {
    return read("processBundleIdentifier", process, &Process::bundleIdentifier);
}

std::optional<std::int32_t> FakeAudioHardware::processPID(AudioObjectID process) {
    return read("processPID", process, &Process::processIdentifier);
}

std::optional<std::uint32_t> FakeAudioHardware::processIsRunningOutput(AudioObjectID process) {
    return read("processIsRunningOutput", process, &Process::isRunningOutput);
}

std::optional<std::uint32_t> FakeAudioHardware::processIsRunningInput(AudioObjectID process) {
    return read("processIsRunningInput", process, &Process::isRunningInput);
}

} // namespace larkvale
