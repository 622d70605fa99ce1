#pragma once

#include "Platform/ObserverRegistry.h"
#include "Platform/PresenceCenter.h"
#include "Platform/Testing/CallLog.h"

#include <string>

namespace larkvale {

/// A presence center the test posts notices to. It delivers whatever is posted: telling the
/// owning service from others is the real center's work.
class FakePresenceCenter final : public PresenceCenter {
public:
    /// The sender that notices come from unless a test names another.
    static constexpr std::string_view owner = ":1.7";

    /// Logged as "addObserver <name>", "removeObserver <token>".
    ObserverToken addObserver(std::string_view name, Block block) override;
    void removeObserver(ObserverToken token) override;

    void post(std::string_view name, std::string_view sender = owner);

    std::size_t observerCount() const { return observers_.count(); }

    CallLog log;

private:
    ObserverRegistry<std::string, PresenceNotice> observers_;
};

} // namespace larkvale
