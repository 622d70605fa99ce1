#include "Platform/LocalTimeZone.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::ScopedEnvironment;

// 2024-06-01 12:34:56.5 UTC.
const Date instant = dateFromUnixSeconds(1'717'245'296.5);

class LocalTimeZoneTest : public ::testing::Test {
protected:
    ManualClock clock;
    ManualMainQueue queue{clock};
    LocalTimeZone zone{queue};
};

TEST_F(LocalTimeZoneTest, AZoneChangeWhileRunningIsSeenAtTheNextCall) {
    const struct {
        const char* tz;
        const char* identifier;
        double minuteStart; // Unix seconds
    } cases[] = {
        {"Asia/Tokyo", "Asia/Tokyo", 1'717'245'240},
        // Half an hour off the hour, and 45 minutes: the minute is still the wall clock's.
        {"Asia/Kolkata", "Asia/Kolkata", 1'717'245'240},
        {":America/St_Johns", "America/St_Johns", 1'717'245'240},
        // Liberia kept 44 minutes 30 seconds until 1972: its minutes began half a minute off.
        {"Africa/Monrovia", "Africa/Monrovia", 1'717'245'240},
        {"UTC", "UTC", 1'717'245'240},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment tz("TZ", c.tz);
        EXPECT_EQ(zone.identifier(), c.identifier);
        const auto minute = zone.calendar().interval(CalendarUnit::minute, instant);
        ASSERT_TRUE(minute) << c.tz;
        EXPECT_EQ(minute->start, dateFromUnixSeconds(c.minuteStart)) << c.tz;
    }
    {
        const ScopedEnvironment tz("TZ", "Africa/Monrovia");
        const Date in1970 = dateFromUnixSeconds(1'000'000.0);
        const auto minute = zone.calendar().interval(CalendarUnit::minute, in1970);
        ASSERT_TRUE(minute);
        EXPECT_EQ(unixSeconds(minute->start), 999'990.0) << "offset -0:44:30";
    }
}

TEST_F(LocalTimeZoneTest, AnUnknownOrMissingTZIsTheSystemsZone) {
    const std::string system = [] {
        const ScopedEnvironment tz("TZ", "");
        ::unsetenv("TZ");
        return Calendar::currentTimeZoneIdentifier();
    }();
    for (const char* value : {"Not/A_Zone", "", "../../etc/passwd"}) {
        const ScopedEnvironment tz("TZ", value);
        EXPECT_EQ(zone.identifier(), system) << value;
    }
    const ScopedEnvironment tz("TZ", "Europe/Berlin");
    EXPECT_EQ(zone.identifier(), "Europe/Berlin");
    ::unsetenv("TZ");
    EXPECT_EQ(zone.identifier(), system);
}

} // namespace
} // namespace larkvale
