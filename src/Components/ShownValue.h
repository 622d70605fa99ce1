#pragma once

#include <optional>
#include <utility>

namespace larkvale {

/// What setting a view's value did.
enum class ValueChange {
    /// The view had no value yet: show it as it is, without animating.
    first,
    /// The same value again: nothing to do.
    unchanged,
    /// A different value: update, and animate where the view animates changes.
    changed,
};

/// The value a long-lived view shows, compared before it is replaced. Views take new values
/// through a setter that asks this first, so an equal value costs nothing and only a real
/// change animates.
// Constrained without <concepts>: Qt's moc reads this header through widget headers and
// cannot parse that one.
template <class T>
requires requires(const T& a, const T& b) {
    static_cast<bool>(a == b);
}
class ShownValue {
public:
    ShownValue() = default;

    /// Stores `value` unless it equals the current one, and says which it was.
    ValueChange set(T value) {
        if (!value_) {
            value_ = std::move(value);
            return ValueChange::first;
        }
        if (*value_ == value) {
            return ValueChange::unchanged;
        }
        value_ = std::move(value);
        return ValueChange::changed;
    }

    bool hasValue() const { return value_.has_value(); }
    /// The value shown; call only when hasValue().
    const T& get() const { return *value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
};

} // namespace larkvale
