#pragma once

#include "Platform/Signal.h"

#include <concepts>
#include <utility>

namespace larkvale {

/// A value plus its change signal: the observable property of a model.
///
/// set() stores first and then emits, so a slot reading value() sees the new value. A slot
/// that sets the value again starts a nested emission; the outer one then goes on handing
/// out the newest value.
template <class T> class Published {
public:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}

    const T& value() const { return value_; }

    void set(T value) {
        value_ = std::move(value);
        changed.emit(value_);
    }

    /// Changes the stored value in place, then emits: a long list grows by a row without
    /// being copied.
    template <class Change> void update(Change&& change) {
        std::forward<Change>(change)(value_);
        changed.emit(value_);
    }

    /// Stores and emits only when the value differs; returns whether it did.
    bool setIfChanged(T value) requires std::equality_comparable<T> {
        if (value == value_) {
            return false;
        }
        set(std::move(value));
        return true;
    }

    /// Emitted by set() with the stored value; only the owner emits.
    Signal<const T&> changed;

private:
    T value_{};
};

} // namespace larkvale
