#pragma once

#include <span>
#include <stdexcept>
#include <string_view>

/// The parsers of text that comes from outside (sign-in callbacks any web page can open, log
/// lines and files a user or a crash can damage, backend replies), each with the properties
/// it must keep for any input: it never crashes, and what it reads writes back and reads
/// again the same. Run by the mutation test of the suite and by libFuzzer.
namespace larkvale::fuzz {

/// An input broke a property: a fault, not a rejected input.
class PropertyFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct Target {
    std::string_view name;
    /// Throws PropertyFailure when `input` breaks a property; nothing else escapes.
    void (*run)(std::string_view input);
};

std::span<const Target> targets();
/// Null for an unknown name.
const Target* find(std::string_view name);

} // namespace larkvale::fuzz
