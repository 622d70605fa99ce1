#pragma once

#include <cstdint>
#include <optional>

namespace larkvale {

/// A plain mean taken as the values come: added in order from 0, then divided by their
/// count. The same bits as collecting the values first, without holding them.
class RunningMean {
public:
    void add(double value) {
        sum_ += value;
        ++count_;
    }

    /// None before the first value.
    std::optional<double> value() const {
        if (count_ == 0) {
            return std::nullopt;
        }
        return sum_ / static_cast<double>(count_);
    }

private:
    double sum_ = 0;
    std::int64_t count_ = 0;
};

} // namespace larkvale
