#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace larkvale {

/// A value JSON cannot represent (NaN or infinity); the encode fails instead of writing it.
class JsonEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Streams compact JSON into one string: keys stay in the order written, "/" is escaped as
/// "\/", doubles take their shortest round-trip form, text that is not valid UTF-8 is
/// written with U+FFFD in place of each bad sequence (so it always reads back), and commas
/// are inserted automatically.
/// Reusing one writer (`text()` then `reset()`) keeps its buffer, so writing a line allocates
/// nothing once the buffer has grown. After a JsonEncodingError the text is incomplete; call
/// `reset()` before writing again.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    /// A null pointer writes null.
    JsonWriter& value(const char* text);
    /// Throws JsonEncodingError for NaN and infinity.
    JsonWriter& value(double number);
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(std::uint64_t number);
    JsonWriter& value(bool flag);
    JsonWriter& value(std::nullptr_t) { return null(); }
    JsonWriter& null();

    /// Every other integer type; characters are left out so that 'x' never becomes 120.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
             !std::same_as<T, wchar_t>) JsonWriter& value(T number) {
        if constexpr (std::is_signed_v<T>) {
            return value(static_cast<std::int64_t>(number));
        } else {
            return value(static_cast<std::uint64_t>(number));
        }
    }

    /// Any other pointer would silently convert to bool.
    template <class T>
    requires(!std::same_as<std::remove_cv_t<T>, char>) JsonWriter& value(const T*) = delete;

    /// `key(name)` followed by `value(v)`.
    template <class T> JsonWriter& field(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    const std::string& text() const { return out_; }
    /// The text written so far; the writer starts over empty.
    std::string take();
    /// Starts over, keeping the buffer's capacity.
    void reset();

private:
    enum class Scope : std::uint8_t { object, array };

    // Output is written in place: grow() makes room for the most bytes an item can take,
    // commit() keeps what was written up to `end`.
    char* grow(std::size_t most);
    void commit(const char* end);
    // Room for a value of at most `most` bytes, after the comma it may need.
    char* beginValue(std::size_t most);
    void open(Scope scope, char bracket);
    void close(Scope scope, char bracket);

    std::string out_;
    std::vector<Scope> scopes_;
    bool needsComma_ = false;
    bool afterKey_ = false;
};

} // namespace larkvale
