#pragma once

// Small derived-minute fixtures for the analytics tests.

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DayMinutes.h"
#include "Core/DerivedMinute.h"
#include "Core/PersonalBest.h"
#include "Core/Recommendation.h"
#include "Platform/Calendar.h"
#include "Platform/Testing/ScopedLocale.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace larkvale {

// Readable failures for the text results.
inline void PrintTo(const Recommendation& recommendation, std::ostream* out) {
    *out << "{" << recommendation.id << ", " << recommendation.title << ", "
         << recommendation.detail << "}";
}

inline void PrintTo(const PersonalBest& best, std::ostream* out) {
    *out << "{" << best.id << ", " << best.title << ", " << best.value << ", "
         << (best.date ? std::to_string(unixSeconds(*best.date)) : "no date") << "}";
}

} // namespace larkvale

namespace larkvale::fixtures {

/// What a fixture minute differs in; everything else is a plain typing minute for "build".
struct MinutePlan {
    Mode mode = Mode::typing;
    Purpose purpose = Purpose::build;
    double intensity = 0.5;
    std::optional<std::string> app{};
    double lockedIn = 0;
    double productivity = 0;
    double deepInThought = 0;
    std::optional<double> chaos{};
    std::int64_t charactersAdded = 0;
};

inline DerivedMinute derivedMinute(Date start, const MinutePlan& plan = {}) {
    return DerivedMinute(
        start, plan.mode, plan.intensity, plan.purpose, plan.app, plan.charactersAdded,
        MinuteSignals::none,
        MinuteMeters{plan.lockedIn, plan.productivity, plan.deepInThought, plan.chaos},
        AlgorithmVersion::current);
}

/// Consecutive minutes from `start`, one per plan.
inline std::vector<DerivedMinute> minutesFrom(Date start, const std::vector<MinutePlan>& plans) {
    std::vector<DerivedMinute> minutes;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        minutes.push_back(derivedMinute(start + std::chrono::minutes(i), plans[i]));
    }
    return minutes;
}

/// `count` consecutive minutes from `start`, all like `plan`.
inline std::vector<DerivedMinute> repeatedMinutes(Date start, std::size_t count,
                                                  const MinutePlan& plan = {}) {
    return minutesFrom(start, std::vector<MinutePlan>(count, plan));
}

/// `count` times the same plan.
inline std::vector<MinutePlan> times(std::size_t count, const MinutePlan& plan = {}) {
    return std::vector<MinutePlan>(count, plan);
}

inline std::vector<MinutePlan> operator+(std::vector<MinutePlan> first,
                                         const std::vector<MinutePlan>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// A day of consecutive minutes from `start`, one per plan.
inline DayMinutes dayFrom(Date start, const std::vector<MinutePlan>& plans) {
    return {start, minutesFrom(start, plans)};
}

/// Appends `more` to `minutes`.
inline void append(std::vector<DerivedMinute>& minutes, const std::vector<DerivedMinute>& more) {
    minutes.insert(minutes.end(), more.begin(), more.end());
}

/// Monday, 3 June 2024, 09:00 UTC.
inline const Date juneThirdNine = dateFromUnixSeconds(1717405200);

/// Berlin, with weeks from Monday by the ISO rules.
inline const Calendar berlin("Europe/Berlin", 2, 4);

/// The instant of a wall time in the calendar's zone.
inline Date at(const Calendar& calendar, int year, int month, int day, int hour = 0,
               int minute = 0) {
    return *calendar.date(
        {.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
}

// Puts the whole process in a German locale (decimal comma) for one test.
class GermanLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!german_.isActive()) {
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        }
        ASSERT_EQ(ScopedLocale::printfOneDecimal(2.5), "2,5");
    }

private:
    ScopedLocale german_{"de_DE.UTF-8"};
};

} // namespace larkvale::fixtures
