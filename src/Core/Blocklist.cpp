#include "Core/Blocklist.h"

#include "Platform/Text.h"

#include <array>

namespace larkvale {

namespace {

// Composing after lower-casing: lower-casing can leave a decomposed sequence behind, and
// canonically equivalent forms must compare equal.
std::string comparable(std::string_view text) {
    return Text::nfc(Text::lowercased(text));
}

} // namespace

Blocklist::Blocklist(std::span<const std::string> terms) {
    for (const auto& term : terms) {
        auto pattern = comparable(Text::trimmed(Text::sanitizedUtf8(term)));
        if (!pattern.empty()) {
            patterns_.push_back(std::move(pattern));
        }
    }
}

bool Blocklist::matchesValue(std::string_view value) const {
    const auto text = comparable(value);
    for (const auto& pattern : patterns_) {
        if (text.find(pattern) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool Blocklist::matches(std::string_view value) const {
    return !patterns_.empty() && matchesValue(value);
}

bool Blocklist::matches(std::span<const std::optional<std::string>> values) const {
    if (patterns_.empty()) {
        return false;
    }
    for (const auto& value : values) {
        if (value && matchesValue(*value)) {
            return true;
        }
    }
    return false;
}

bool Blocklist::matches(const FocusFields& fields) const {
    const std::array values = {fields.app, fields.title, fields.urlHost, fields.documentPath};
    return matches(values);
}

bool Blocklist::matches(const Event& event) const {
    return matches(event.focusFields());
}

} // namespace larkvale
