#include "Core/Meter.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"
#include "Core/TrendRange.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace larkvale {
namespace {

template <RawRepresentable E> std::vector<std::string_view> rawValuesInOrder() {
    std::vector<std::string_view> raws;
    for (const auto value : allCases<E>()) {
        raws.push_back(rawValue(value));
    }
    return raws;
}

TEST(Mode, CasesInDeclaredOrderWithTheirProperties) {
    using F = ModeFamily;
    struct Row {
        std::string_view raw;
        bool active;
        bool away;
        std::optional<ModeFamily> family;
    };
    const Row rows[] = {
        {"typing", true, false, F::producing},    {"clicking", true, false, F::producing},
        {"scrolling", true, false, F::consuming}, {"navigating", true, false, F::consuming},
        {"talking", false, false, std::nullopt},  {"watching", false, false, std::nullopt},
        {"pausing", false, false, std::nullopt},  {"idle", false, true, std::nullopt},
        {"absent", false, true, std::nullopt},
    };
    const auto modes = allCases<Mode>();
    ASSERT_EQ(modes.size(), std::size(rows));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const auto mode = modes[i];
        EXPECT_EQ(rawValue(mode), rows[i].raw);
        EXPECT_EQ(fromRawValue<Mode>(rows[i].raw), mode);
        EXPECT_EQ(isActive(mode), rows[i].active) << rows[i].raw;
        EXPECT_EQ(isAway(mode), rows[i].away) << rows[i].raw;
        EXPECT_EQ(family(mode), rows[i].family) << rows[i].raw;
    }
    EXPECT_EQ(fromRawValue<Mode>("Typing"), std::nullopt);
    EXPECT_EQ(fromRawValue<ModeFamily>("consuming"), ModeFamily::consuming);
    EXPECT_EQ(fromRawValue<ModeFamily>("making"), std::nullopt);
}

TEST(Purpose, FifteenCasesInDeclaredOrder) {
    EXPECT_EQ(rawValuesInOrder<Purpose>(),
              (std::vector<std::string_view>{
                  "build", "design", "write", "communicate", "meet", "plan", "research", "learn",
                  "review", "analyze", "admin", "entertainment", "browse", "utility", "unknown"}));
    EXPECT_EQ(fromRawValue<Purpose>("analyze"), Purpose::analyze);
    EXPECT_EQ(fromRawValue<Purpose>("analyse"), std::nullopt);
    // Ordered containers of purposes follow the declared order.
    EXPECT_LT(Purpose::utility, Purpose::unknown);
}

TEST(TrendRange, RawValuesAndCalendarComponents) {
    struct Row {
        std::string_view raw;
        TrendRange range;
        CalendarUnit period;
        CalendarUnit bucket;
    };
    using U = CalendarUnit;
    const Row rows[] = {
        {"1h", TrendRange::hour, U::hour, U::minute},
        {"1d", TrendRange::day, U::day, U::hour},
        {"1w", TrendRange::week, U::weekOfYear, U::day},
        {"1m", TrendRange::month, U::month, U::day},
    };
    ASSERT_EQ(allCases<TrendRange>().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allCases<TrendRange>()[i], rows[i].range);
        EXPECT_EQ(fromRawValue<TrendRange>(rows[i].raw), rows[i].range);
        EXPECT_EQ(periodComponent(rows[i].range), rows[i].period) << rows[i].raw;
        EXPECT_EQ(bucketComponent(rows[i].range), rows[i].bucket) << rows[i].raw;
    }
    for (const auto raw : {"1H", "1 h", "", "1y", "hour"}) {
        EXPECT_EQ(fromRawValue<TrendRange>(raw), std::nullopt) << raw;
    }
}

TEST(Meter, FourCasesInFieldOrder) {
    EXPECT_EQ(rawValuesInOrder<Meter>(), (std::vector<std::string_view>{"lockedIn", "productivity",
                                                                        "deepInThought", "chaos"}));
    EXPECT_EQ(fromRawValue<Meter>("LockedIn"), std::nullopt);
}

} // namespace
} // namespace larkvale
