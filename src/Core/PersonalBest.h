#pragma once

#include "Platform/Date.h"

#include <optional>
#include <string>

namespace larkvale {

/// One personal best: the value already formatted for display, and when it was reached.
struct PersonalBest {
    std::string id;
    std::string title;
    std::string value;
    std::optional<Date> date{};

    bool operator==(const PersonalBest&) const = default;
};

} // namespace larkvale
