#pragma once

#include "Components/ChartScene.h"
#include "Components/DisplayLocale.h"
#include "Core/DailyRhythmPoint.h"
#include "Platform/Calendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace larkvale {

/// When in the day the user is active: one bar per hour, as high as the average active
/// minutes in that hour per day, the darker the higher the average intensity.
struct RhythmChart {
    /// Each bar leaves this much of its hour empty on either side.
    static constexpr double barInset = 0.08;
    static constexpr double barCornerRadius = 2;
    static constexpr double chartHeight = 160;
    /// Between the chart and the caption.
    static constexpr double captionSpacing = 8;
    static constexpr std::string_view caption =
        "Taller bars mean more active minutes per day; darker bars mean higher intensity.";

    std::vector<DailyRhythmPoint> points{};

    struct Bar {
        std::int64_t id = 0;
        /// In hours.
        double start = 0;
        double end = 0;
        double minutes = 0;
        double opacity = 0;

        friend bool operator==(const Bar&, const Bar&) = default;
    };

    /// One bar per point, in the points' order. A value that is not a finite number counts
    /// as 0.
    std::vector<Bar> bars() const;

    /// 0.3 for no intensity, rising to 1 at an intensity of 1 or more.
    static double opacity(double averageIntensity);

    /// The hour of 1 January 2000 at `hour` mod 24 in the locale's hour format: "12 AM",
    /// "6 AM" ... in US English. Nothing for a value that is not a whole number.
    static std::string hourLabel(double hour, const Calendar& calendar,
                                 const DisplayLocale& locale);

    /// "No activity recorded yet" when no point has active minutes, else nothing.
    std::string emptyOverlay() const;

    ChartScene scene(const Calendar& calendar, const DisplayLocale& locale) const;

    friend bool operator==(const RhythmChart&, const RhythmChart&) = default;
};

} // namespace larkvale
