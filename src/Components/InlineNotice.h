#pragma once

#include <functional>
#include <optional>
#include <string>

namespace larkvale {

/// A one-line note with a link: why a table row or a setting is the way it is, and what to
/// do about it.
struct InlineNotice {
    /// A symbol before the text.
    std::optional<std::string> systemImage;
    std::string text;
    std::string linkTitle;
    /// Run when the link is clicked.
    std::function<void()> action;

    /// Equal in what it shows; the action cannot be compared.
    bool showsSameAs(const InlineNotice& other) const {
        return systemImage == other.systemImage && text == other.text &&
               linkTitle == other.linkTitle;
    }
};

} // namespace larkvale
