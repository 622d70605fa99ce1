#pragma once

#include "Pages/Locale.h"
#include "Platform/Calendar.h"

namespace larkvale {

/// The conventions of texts that follow the user rather than a calendar handed in: the
/// user's locale and the user's calendar with its zone. Tests pin both.
struct FormatDefaults {
    Locale locale;
    Calendar calendar;

    static FormatDefaults current() {
        return {Locale::current(Locale::Category::time), Calendar::current()};
    }
};

} // namespace larkvale
