#pragma once

#include "Components/DisplayLocale.h"
#include "Platform/Iso8601.h"

namespace larkvale::Support {

/// The locale the components' expected texts are written in.
inline const DisplayLocale english("en_US");

/// An instant that a table of cases writes in ISO 8601.
inline Date instant(const char* text) {
    return *Iso8601::parse(text);
}

/// A morning the rows and strips of the data views are stamped with: 09:41:07 UTC.
inline const Date morning = dateFromUnixSeconds(1'700'041'267);

} // namespace larkvale::Support
