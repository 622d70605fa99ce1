#pragma once

#include "Pages/Locale.h"

#include <cstdint>
#include <string>

namespace larkvale::NumberText {

/// A whole number with the locale's digits and grouping ("10,000" in en_US, "10.000" in
/// de_DE). Plain decimal digits when ICU cannot format it.
std::string grouped(std::int64_t value, const Locale& locale);

} // namespace larkvale::NumberText
