#pragma once

#include "Platform/Published.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The minimum-version gate: once the backend announces a minimum above the running
/// version, or refuses an upload because of the version, syncing stops for the rest of the
/// process (only `clear()` reopens it; an updated application is a new process).
/// Activity keeps being recorded locally meanwhile. Used on the main thread.
class UpdateControl {
public:
    static constexpr std::string_view defaultMessage =
        "This version of Larkvale for Linux is no longer supported \u2014 update to resume "
        "syncing. Activity keeps logging locally.";

    /// The running version; the application's version by default.
    explicit UpdateControl(std::string currentVersion);
    UpdateControl();

    /// The gate is closed. Every assignment is published, a repeated one too.
    const Published<bool>& updateRequired() const { return updateRequired_; }
    /// The last minimum the backend announced.
    const Published<std::optional<std::string>>& minimumAppVersion() const {
        return minimumAppVersion_;
    }
    /// What to show while the gate is closed.
    const Published<std::optional<std::string>>& message() const { return message_; }
    const std::string& currentVersion() const { return currentVersion_; }

    /// Records an announced minimum; closes the gate when the running version is older.
    /// A minimum that is not above the running version never reopens a closed gate.
    void noteMinimumAppVersion(const std::string& version);
    /// Closes the gate with `message`.
    void noteUpdateRequired(const std::string& message);
    /// Opens the gate and forgets the minimum and the message.
    void clear();

    /// Whether `version` comes before `minimum`: both read as dot-separated signed 64-bit
    /// integers, compared position by position, a prefix before the longer list; a text
    /// that does not read that way counts as version 0.
    static bool isOlder(std::string_view version, std::string_view minimum);
    /// The integers of a version text; {0} when any piece is not a plain integer.
    static std::vector<std::int64_t> parseVersion(std::string_view version);

private:
    Publisher<bool> updateRequired_{false};
    Publisher<std::optional<std::string>> minimumAppVersion_;
    Publisher<std::optional<std::string>> message_;
    std::string currentVersion_;
};

} // namespace larkvale
