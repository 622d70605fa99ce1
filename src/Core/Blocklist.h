#pragma once

#include "Core/Event.h"
#include "Core/FocusFields.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The user's blocklist terms in the form they are matched in: trimmed, lower-cased and
/// composed (NFC), so a term typed in capitals or with a decomposed accent still matches.
class Blocklist {
public:
    /// Empty terms and terms of blanks only are dropped; order and duplicates are kept.
    explicit Blocklist(std::span<const std::string> terms);
    Blocklist(std::initializer_list<std::string> terms)
        : Blocklist(std::span<const std::string>(terms.begin(), terms.size())) {}

    const std::vector<std::string>& patterns() const { return patterns_; }
    bool isEmpty() const { return patterns_.empty(); }

    /// True when the value contains one pattern, compared lower-cased and composed.
    bool matches(std::string_view value) const;
    /// True when one present value contains one pattern.
    bool matches(std::span<const std::optional<std::string>> values) const;
    bool matches(const FocusFields& fields) const;
    /// Only the event's app, title, urlHost and documentPath take part.
    bool matches(const Event& event) const;

    bool operator==(const Blocklist&) const = default;

private:
    bool matchesValue(std::string_view value) const;

    std::vector<std::string> patterns_;
};

} // namespace larkvale
