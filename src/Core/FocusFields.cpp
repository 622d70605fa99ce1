#include "Core/FocusFields.h"

#include "Core/SanitizedText.h"

namespace larkvale {

constinit const FocusFields FocusFields::empty{};

FocusFields::FocusFields(const std::optional<std::string>& givenApp,
                         const std::optional<std::string>& givenTitle,
                         const std::optional<std::string>& givenUrlHost,
                         const std::optional<std::string>& givenDocumentPath)
    : app(sanitizedNonEmpty(givenApp)), title(sanitizedNonEmpty(givenTitle)),
      urlHost(sanitizedNonEmpty(givenUrlHost)), documentPath(sanitizedNonEmpty(givenDocumentPath)) {
}

std::vector<std::string> FocusFields::searchableValues() const {
    std::vector<std::string> values;
    for (const auto* field : {&app, &title, &urlHost, &documentPath}) {
        if (*field) {
            values.push_back(**field);
        }
    }
    return values;
}

} // namespace larkvale
