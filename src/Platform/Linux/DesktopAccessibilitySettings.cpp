#include "Platform/Linux/DesktopAccessibilitySettings.h"

#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Text.h"

#include <utility>

namespace larkvale {

DesktopAccessibilitySettings::DesktopAccessibilitySettings(std::string currentDesktop,
                                                           std::filesystem::path programDirectory)
    : currentDesktop_(std::move(currentDesktop)), programDirectory_(std::move(programDirectory)) {}

std::optional<DesktopAccessibilitySettings::Command>
DesktopAccessibilitySettings::command(std::string_view currentDesktop) {
    struct Known {
        std::string_view desktop;
        std::string_view program;
        std::string_view argument;
    };
    static constexpr Known known[] = {
        {"GNOME", "gnome-control-center", "universal-access"},
        {"Unity", "gnome-control-center", "universal-access"},
        {"Budgie", "gnome-control-center", "universal-access"},
        {"KDE", "systemsettings", "kcm_access"},
        {"X-Cinnamon", "cinnamon-settings", "universal-access"},
        {"XFCE", "xfce4-accessibility-settings", ""},
        {"MATE", "mate-at-properties", ""},
    };
    while (!currentDesktop.empty()) {
        const auto colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        for (const Known& entry : known) {
            if (Text::equalsIgnoringAsciiCase(name, entry.desktop)) {
                Command found{std::string(entry.program), {}};
                if (!entry.argument.empty()) {
                    found.arguments.emplace_back(entry.argument);
                }
                return found;
            }
        }
        currentDesktop =
            colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
    }
    return std::nullopt;
}

bool DesktopAccessibilitySettings::openAccessibilitySettings() {
    const auto found = command(currentDesktop_);
    if (!found) {
        return false;
    }
    const std::string program =
        programDirectory_.empty() ? found->program : (programDirectory_ / found->program).string();
    return DetachedProcess::start(program, found->arguments);
}

} // namespace larkvale
