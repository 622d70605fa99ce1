#include "Components/ChartValues.h"

#include "Components/Palette.h"
#include "Core/RawValue.h"

#include <bit>
#include <cstdint>
#include <map>

namespace larkvale {

namespace {

template <class Case> ChartSeriesKey keyOf(std::string_view prefix, Case value) {
    return ChartSeriesKey{std::string(prefix) + std::string(rawValue(value)), Palette::label(value),
                          Palette::color(value)};
}

// One routine for modes and purposes: the cases in declared order, those with minutes.
template <class Case>
ChartBucket counted(const TrendBucket& bucket, const std::map<Case, std::int64_t>& minutes) {
    ChartBucket result{bucket.start, bucket.end, {}};
    for (const Case value : allCases<Case>()) {
        const auto found = minutes.find(value);
        if (found != minutes.end() && found->second > 0) {
            result.values.push_back(
                ChartBucketValue{ChartSeriesKey::of(value), static_cast<double>(found->second)});
        }
    }
    return result;
}

} // namespace

ChartSeriesKey ChartSeriesKey::of(Mode mode) {
    return keyOf("mode.", mode);
}

ChartSeriesKey ChartSeriesKey::of(Purpose purpose) {
    return keyOf("purpose.", purpose);
}

ChartSeriesKey ChartSeriesKey::of(Meter meter) {
    return keyOf("meter.", meter);
}

double ChartBucket::totalAmount() const {
    double total = 0;
    for (const auto& value : values) {
        total += chartAmount(value.amount);
    }
    return total;
}

ChartBucket ChartBucket::byMode(const TrendBucket& bucket) {
    return counted(bucket, bucket.minutesByMode);
}

ChartBucket ChartBucket::byPurpose(const TrendBucket& bucket) {
    return counted(bucket, bucket.minutesByPurpose);
}

namespace detail {

std::size_t hashAmount(double amount) {
    // Negative zero equals zero, so it must hash alike.
    return std::hash<std::uint64_t>()(std::bit_cast<std::uint64_t>(amount == 0 ? 0.0 : amount));
}

std::size_t hashColor(const ColorToken& color) {
    std::size_t seed = std::hash<int>()(static_cast<int>(color.source));
    seed = hashMix(seed, static_cast<std::size_t>(color.system));
    seed = hashMix(seed, static_cast<std::size_t>(color.other));
    for (const double part :
         {color.fraction, color.light.red, color.light.green, color.light.blue, color.light.alpha,
          color.dark.red, color.dark.green, color.dark.blue, color.dark.alpha, color.opacity}) {
        seed = hashMix(seed, hashAmount(part));
    }
    return seed;
}

} // namespace detail

} // namespace larkvale
