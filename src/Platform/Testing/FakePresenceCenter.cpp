#include "Platform/Testing/FakePresenceCenter.h"

namespace larkvale {

ObserverToken FakePresenceCenter::addObserver(std::string_view name, Block block) {
    log.record("addObserver " + std::string(name));
    return observers_.add(std::string(name), std::move(block));
}

void FakePresenceCenter::removeObserver(ObserverToken token) {
    log.record("removeObserver " + std::to_string(token.value));
    observers_.remove(token);
}

void FakePresenceCenter::post(std::string_view name, std::string_view sender) {
    observers_.post(std::string(name), PresenceNotice{std::string(name), std::string(sender)});
}

} // namespace larkvale
