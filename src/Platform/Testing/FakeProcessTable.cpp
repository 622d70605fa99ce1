#include "Platform/Testing/FakeProcessTable.h"

#include <string>

namespace larkvale {

std::optional<std::int32_t>
FakeProcessTable::parentProcessIdentifier(std::int32_t processIdentifier) {
    if (log.record("parentProcessIdentifier " + std::to_string(processIdentifier))) {
        return std::nullopt;
    }
    const auto found = parents.find(processIdentifier);
    if (found == parents.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace larkvale
