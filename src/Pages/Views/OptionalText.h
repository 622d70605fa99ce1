#pragma once

#include "Components/Views/QtText.h"
#include "Components/Views/TextLabel.h"

#include <optional>
#include <string>

namespace larkvale {

/// Shows `text` in `line`, or hides the line, taking no space, when there is none.
inline void showOptionalText(TextLabel& line, const std::optional<std::string>& text) {
    line.setTextIfChanged(qText(text.value_or("")));
    line.setVisible(text.has_value());
}

} // namespace larkvale
