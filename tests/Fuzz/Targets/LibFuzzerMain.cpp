// libFuzzer's entry points over the fuzz targets: `larkvale-fuzz --target=<name> [libFuzzer
// flags] [corpus directories]`. libFuzzer ignores flags that start with "--".
#include "Fuzz/Targets/FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const larkvale::fuzz::Target* chosen = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::string_view flag = "--target=";
    for (int i = 1; i < *argc; ++i) {
        if (const std::string_view argument = (*argv)[i]; argument.starts_with(flag)) {
            chosen = larkvale::fuzz::find(argument.substr(flag.size()));
        }
    }
    if (chosen == nullptr) {
        std::fputs("larkvale-fuzz: name a target with --target=<name>; one of:\n", stderr);
        for (const auto& target : larkvale::fuzz::targets()) {
            std::fprintf(stderr, "  %.*s\n", static_cast<int>(target.name.size()),
                         target.name.data());
        }
        std::exit(2);
    }
    return 0;
}

// A PropertyFailure escapes: libFuzzer reports it as a crash and keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    chosen->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
