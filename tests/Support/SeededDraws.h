#pragma once

#include <cstdint>

namespace larkvale::testing_support {

/// The same numbers for the same seed on every machine, for tests that generate their data.
class SeededDraws {
public:
    explicit SeededDraws(std::uint64_t seed) : state_(seed) {}

    /// From 0 up to, not including, `bound`.
    std::int64_t below(std::int64_t bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int64_t>((state_ >> 33) % static_cast<std::uint64_t>(bound));
    }

    /// True `inTen` times out of ten.
    bool chance(int inTen) { return below(10) < inTen; }

private:
    std::uint64_t state_;
};

} // namespace larkvale::testing_support
