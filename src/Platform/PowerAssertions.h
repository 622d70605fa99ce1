#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// One request of a process to keep the system or the display awake.
struct PowerAssertion {
    /// What it prevents, one of PowerAssertions' types (or another text); none when the
    /// request did not say.
    std::optional<std::string> assertType{};
    /// The name of the process that holds it, as the system knows it.
    std::optional<std::string> processName{};

    bool operator==(const PowerAssertion&) const = default;
};

/// The requests of one process.
struct ProcessPowerAssertions {
    std::int32_t processIdentifier = 0;
    std::vector<PowerAssertion> assertions{};

    bool operator==(const ProcessPowerAssertions&) const = default;
};

/// The requests that keep the system or the display from going idle (inhibitors), by process.
/// Used on the main thread; answers come from what the adapter already knows and never wait
/// on another process.
class PowerAssertions {
public:
    /// Keeps the display on while the user does not touch anything (a video plays).
    static constexpr std::string_view preventUserIdleDisplaySleep = "PreventUserIdleDisplaySleep";
    static constexpr std::string_view noDisplaySleepAssertion = "NoDisplaySleepAssertion";
    /// Keeps the system awake, the display may sleep (a download, a backup).
    static constexpr std::string_view preventUserIdleSystemSleep = "PreventUserIdleSystemSleep";
    static constexpr std::string_view preventSystemSleep = "PreventSystemSleep";

    PowerAssertions() = default;
    PowerAssertions(const PowerAssertions&) = delete;
    PowerAssertions& operator=(const PowerAssertions&) = delete;
    virtual ~PowerAssertions() = default;

    /// Every process that holds a request now, with its requests; none when the system's list
    /// cannot be read.
    virtual std::optional<std::vector<ProcessPowerAssertions>> assertionsByProcess() = 0;
};

} // namespace larkvale
