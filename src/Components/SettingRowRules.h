#pragma once

#include <optional>
#include <string>
#include <string_view>

/// What the settings rows decide on their own.
namespace larkvale::SettingRowRules {

/// A toggle row's switch takes clicks only when the setting is neither locked nor
/// unavailable. Only the switch is disabled: an unavailable notice's link stays live.
constexpr bool switchEnabled(bool isLocked, bool isUnavailable) {
    return !isLocked && !isUnavailable;
}

/// The term the blocklist's add field offers: the draft without surrounding whitespace and
/// line breaks; none when nothing is left (then the draft keeps what was typed).
std::optional<std::string> termToAdd(std::string_view draft);

} // namespace larkvale::SettingRowRules
