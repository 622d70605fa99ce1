#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace larkvale {

/// Each enumeration whose cases are stored by name specializes `RawValues<E>` with its raw
/// strings in declared case order. Enumerators are numbered 0..N-1 in that same order,
/// so the declared order (which breaks ties in rankings) is the numeric order.
template <class E> struct RawValues;

template <class E>
concept RawRepresentable = requires {
    RawValues<E>::values;
};

template <RawRepresentable E> constexpr std::size_t caseCount() {
    return RawValues<E>::values.size();
}

template <RawRepresentable E> constexpr std::string_view rawValue(E value) {
    return RawValues<E>::values[static_cast<std::size_t>(value)];
}

/// Exact, case-sensitive match; anything else gives no value.
template <RawRepresentable E> constexpr std::optional<E> fromRawValue(std::string_view raw) {
    const auto& values = RawValues<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == raw) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

/// Every case in declared order.
template <RawRepresentable E> constexpr std::array<E, caseCount<E>()> allCases() {
    std::array<E, caseCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = static_cast<E>(i);
    }
    return cases;
}

} // namespace larkvale
