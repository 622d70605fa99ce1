#pragma once

#include <cstdint>

namespace larkvale::bench {

/// A fixed pseudo-random sequence, so every run measures the same data.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed = 0x2545F4914F6CDD1DULL) : state_(seed) {}

    std::uint64_t next(std::uint64_t bound) {
        state_ = state_ * 6'364'136'223'846'793'005ULL + 1'442'695'040'888'963'407ULL;
        return (state_ >> 33) % bound;
    }
    double unit() { return static_cast<double>(next(1'000'000)) / 1'000'000; }

private:
    std::uint64_t state_;
};

} // namespace larkvale::bench
