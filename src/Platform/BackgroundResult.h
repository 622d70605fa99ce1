#pragma once

#include <exception>
#include <utility>
#include <variant>

namespace larkvale {

/// What background work produced: its value, or the exception it threw.
template <class T> class BackgroundResult {
public:
    explicit BackgroundResult(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
    explicit BackgroundResult(std::exception_ptr error)
        : outcome_(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const { return outcome_.index() == 0; }

    /// The work's value; rethrows the work's exception when it failed.
    T& value() {
        rethrowIfFailed();
        return std::get<0>(outcome_);
    }
    const T& value() const {
        rethrowIfFailed();
        return std::get<0>(outcome_);
    }

    /// The work's exception; null when it succeeded.
    std::exception_ptr error() const { return hasValue() ? nullptr : std::get<1>(outcome_); }

private:
    void rethrowIfFailed() const {
        if (!hasValue()) {
            std::rethrow_exception(std::get<1>(outcome_));
        }
    }

    std::variant<T, std::exception_ptr> outcome_;
};

/// What background work without a value produced: nothing, or the exception it threw.
template <> class BackgroundResult<void> {
public:
    BackgroundResult() = default;
    explicit BackgroundResult(std::exception_ptr error) : error_(std::move(error)) {}

    bool hasValue() const { return !error_; }

    /// Rethrows the work's exception when it failed.
    void value() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

    std::exception_ptr error() const { return error_; }

private:
    std::exception_ptr error_;
};

} // namespace larkvale
