#include "Storage/DeviceIdentity.h"

#include "Platform/Files.h"
#include "Platform/Text.h"
#include "Platform/Uuid.h"

#include <map>
#include <mutex>

namespace larkvale::DeviceIdentity {

namespace {

std::string createIdentifier(const StorageLayout& layout) {
    const std::string identifier = Uuid::random().string();
    Files::createDirectories(layout.directory);
    try {
        Files::writeAtomically(layout.deviceIdentifierURL(), identifier);
    } catch (const Files::FileError&) {
        // This launch still has an identifier; the next one makes another.
    }
    return identifier;
}

} // namespace

std::string identifier(const StorageLayout& layout) {
    static std::mutex lock;
    static auto* resolved = new std::map<std::filesystem::path, std::string>();
    const auto directory = layout.directory.lexically_normal();
    // Held across the file work too, so that two first callers never make two identifiers.
    const std::lock_guard guard(lock);
    if (const auto found = resolved->find(directory); found != resolved->end()) {
        return found->second;
    }
    return resolved->emplace(directory, resolve(layout)).first->second;
}

std::string resolve(const StorageLayout& layout) {
    if (const auto stored = Files::readAll(layout.deviceIdentifierURL());
        stored && Text::isValidUtf8(*stored)) {
        if (std::string text = Text::trimmed(*stored); !text.empty()) {
            return text;
        }
    }
    return createIdentifier(layout);
}

} // namespace larkvale::DeviceIdentity
