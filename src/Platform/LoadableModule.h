#pragma once

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace larkvale {

/// A module the program opens (dlopen) only when it first needs it, so that a launch that
/// never needs it never maps it or the libraries behind it. Modules are found by fixed paths,
/// never through the library search path: they run inside the program.
namespace LoadableModule {

/// The module could not be opened, or is not the one expected.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where the module file `fileName` is for this program. A program of the build tree (tests,
/// tools, `make run`) takes the one in the folder where the build puts the program and its
/// modules; any other the one among its files (ProgramFiles), which a bundle carries along.
/// Empty when the program cannot tell where it is.
std::filesystem::path location(std::string_view fileName);

/// Opens `module`, an absolute path, for the life of the process and returns the address of
/// its symbol `entry`. Throws LoadError with a readable reason.
void* symbol(const std::filesystem::path& module, const char* entry);

/// The module's entry point `entry`, a function of type `Function`.
template <class Function>
Function* entryPoint(const std::filesystem::path& module, const char* entry) {
    void* address = symbol(module, entry);
    Function* function = nullptr;
    std::memcpy(&function, &address, sizeof function); // object pointer to function pointer
    return function;
}

} // namespace LoadableModule

} // namespace larkvale
