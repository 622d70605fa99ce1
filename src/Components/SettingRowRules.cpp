#include "Components/SettingRowRules.h"

#include "Platform/Text.h"

namespace larkvale::SettingRowRules {

std::optional<std::string> termToAdd(std::string_view draft) {
    std::string term = Text::trimmed(draft);
    if (term.empty()) {
        return std::nullopt;
    }
    return term;
}

} // namespace larkvale::SettingRowRules
