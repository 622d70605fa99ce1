#pragma once

#include "Platform/Connection.h"
#include "Platform/Signal.h"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace larkvale {

/// A two-way connection between a control and a value someone else owns: the control reads
/// the value, writes the user's edits back through it and, when the owner announces
/// changes, follows them. The owner decides what a write does (store, clamp, refuse).
template <class T> class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    /// `changed`, when given, must outlive the binding and every observation made from it.
    Binding(Getter get, Setter set, const Signal<const T&>* changed = nullptr)
        : get_(std::move(get)), set_(std::move(set)), changed_(changed) {}

    /// A binding that always reads `value` and drops writes (previews, disabled controls).
    static Binding constant(T value) {
        return Binding([value] { return value; }, [](const T&) {});
    }

    /// The same reads and writes, with `changed` (which must outlive it) as the owner's
    /// announcements: for a value whose owner announces only the whole it belongs to.
    Binding announcedBy(const Signal<const T&>& changed) const {
        return Binding(get_, set_, &changed);
    }

    T get() const { return get_(); }
    void set(const T& value) const { set_(value); }

    /// Calls `slot` with each value the owner announces; an empty connection when the owner
    /// announces nothing.
    [[nodiscard]] Connection observe(std::function<void(const T&)> slot) const {
        return changed_ != nullptr ? changed_->connect(std::move(slot)) : Connection();
    }

private:
    Getter get_;
    Setter set_;
    const Signal<const T&>* changed_;
};

/// A value with its change signal and a binding to it: a view's local state, or a field a
/// control edits. Writes of an equal value are no change.
template <std::equality_comparable T> class State {
public:
    State() = default;
    explicit State(T initial) : value_(std::move(initial)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const T& value() const { return value_; }

    void set(T value) {
        if (value == value_) {
            return;
        }
        value_ = std::move(value);
        changed_.emit(value_);
    }

    /// A binding to this state; it must not outlive the state.
    Binding<T> binding() {
        return Binding<T>([this] { return value_; }, [this](const T& value) { set(value); },
                          &changed_);
    }

    const Signal<const T&>& changed() const { return changed_; }

private:
    T value_{};
    Emitter<const T&> changed_;
};

} // namespace larkvale
