#pragma once

#include "Platform/DesktopActions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// Opens the accessibility panel of the desktop's own settings program, started directly
/// with a fixed argument list.
class DesktopAccessibilitySettings final : public SystemSettingsOpener {
public:
    struct Command {
        std::string program;
        std::vector<std::string> arguments;

        bool operator==(const Command&) const = default;
    };

    /// `currentDesktop`: XDG_CURRENT_DESKTOP ("ubuntu:GNOME", "KDE"). `programDirectory`,
    /// when given, is where the program is taken from instead of PATH (tests).
    explicit DesktopAccessibilitySettings(std::string currentDesktop,
                                          std::filesystem::path programDirectory = {});

    /// False on a desktop without a known panel, or when its program could not be started.
    bool openAccessibilitySettings() override;

    /// The panel's command for the first desktop named in the colon-separated list that has
    /// one (names compared ignoring ASCII case); nothing when none has.
    static std::optional<Command> command(std::string_view currentDesktop);

private:
    std::string currentDesktop_;
    std::filesystem::path programDirectory_;
};

} // namespace larkvale
