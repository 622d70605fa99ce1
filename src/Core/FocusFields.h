#pragma once

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// What had focus: the application and what its focused window showed.
struct FocusFields {
    std::optional<std::string> app;
    std::optional<std::string> title;
    std::optional<std::string> urlHost;
    std::optional<std::string> documentPath;

    /// All four absent.
    FocusFields() = default;
    /// Each text is made valid UTF-8; an empty one becomes absent.
    FocusFields(const std::optional<std::string>& app, const std::optional<std::string>& title,
                const std::optional<std::string>& urlHost,
                const std::optional<std::string>& documentPath);

    static const FocusFields empty;

    /// The present fields in the order app, title, urlHost, documentPath; the blocklist and
    /// the activity search match against these.
    std::vector<std::string> searchableValues() const;

    bool operator==(const FocusFields&) const = default;
};

} // namespace larkvale
