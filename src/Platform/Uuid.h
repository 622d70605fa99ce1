#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// A 128-bit identifier, ordered and compared by its bytes.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    /// The nil identifier: all sixteen bytes zero.
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    /// A random (version 4, RFC 4122 variant) identifier from the secure random source.
    static Uuid random();

    /// Reads the hyphenated 8-4-4-4-12 hex form in either case; anything else is nullopt.
    static std::optional<Uuid> parse(std::string_view text);

    /// The hyphenated form in upper case, 36 characters.
    std::string string() const;

    const Bytes& bytes() const { return bytes_; }

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
    friend bool operator==(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

} // namespace larkvale

template <> struct std::hash<larkvale::Uuid> {
    std::size_t operator()(const larkvale::Uuid& uuid) const noexcept;
};
