#pragma once

#include "Core/DerivedMinute.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace larkvale {

/// One day's derived minutes, shared and never copied. They sit in a list of their own or in
/// memory that holds many days (a read of many day files), which stays while any one of its
/// days is held. Default-made, it is none: no day at all, as against a day without minutes.
class SharedMinutes {
public:
    SharedMinutes() = default;
    SharedMinutes(std::vector<DerivedMinute> list)
        : SharedMinutes(std::make_shared<const std::vector<DerivedMinute>>(std::move(list))) {}
    /// None when `list` is null.
    SharedMinutes(std::shared_ptr<const std::vector<DerivedMinute>> list)
        : minutes_(list ? std::span<const DerivedMinute>(*list) : std::span<const DerivedMinute>()),
          owner_(std::move(list)) {}
    /// Minutes inside what `owner` keeps alive.
    SharedMinutes(std::shared_ptr<const void> owner, std::span<const DerivedMinute> minutes)
        : minutes_(minutes), owner_(std::move(owner)) {}

    std::span<const DerivedMinute> span() const { return minutes_; }
    operator std::span<const DerivedMinute>() const { return minutes_; }
    const DerivedMinute* begin() const { return minutes_.data(); }
    const DerivedMinute* end() const { return minutes_.data() + minutes_.size(); }
    std::size_t size() const { return minutes_.size(); }
    bool empty() const { return minutes_.empty(); }
    const DerivedMinute& operator[](std::size_t i) const { return minutes_[i]; }

    explicit operator bool() const { return owner_ != nullptr; }
    /// How many holders keep the memory the minutes are in.
    long use_count() const { return owner_.use_count(); }

    friend bool operator==(const SharedMinutes& a, const SharedMinutes& b) {
        return std::ranges::equal(a.minutes_, b.minutes_);
    }

private:
    std::span<const DerivedMinute> minutes_;
    std::shared_ptr<const void> owner_;
};

} // namespace larkvale
