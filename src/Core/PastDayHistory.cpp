#include "Core/PastDayHistory.h"

#include "Platform/Text.h"

namespace larkvale {

VideoPlayback::VideoPlayback(DateInterval span, std::string process)
    : interval(span), processName(Text::sanitizedUtf8(process)) {}

} // namespace larkvale
