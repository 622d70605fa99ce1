#pragma once

#include "Platform/Signal.h"

#include <concepts>
#include <utility>

namespace larkvale {

/// What observers see of a model's observable property: its value and its change signal.
/// Only the owner changes it, through the Publisher it keeps and hands out as this.
///
/// A change stores first and then emits, so a slot reading value() sees the new value. A slot
/// that changes the value again starts a nested emission; the outer one then goes on handing
/// out the newest value.
template <class T> class Published {
public:
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& value() const { return value_; }

    /// Emitted by every change with the stored value.
    Signal<const T&> changed;

protected:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}
    ~Published() = default;

    void set(T value) {
        value_ = std::move(value);
        changed.emit(value_);
    }

    bool setIfChanged(T value) requires std::equality_comparable<T> {
        if (value == value_) {
            return false;
        }
        set(std::move(value));
        return true;
    }

private:
    T value_{};
};

/// The owner's side of a Published value.
template <class T> class Publisher final : public Published<T> {
public:
    Publisher() = default;
    explicit Publisher(T initial) : Published<T>(std::move(initial)) {}

    /// Stores and emits, also when the value is the same.
    using Published<T>::set;
    /// Stores and emits only when the value differs; returns whether it did.
    using Published<T>::setIfChanged;
};

} // namespace larkvale
