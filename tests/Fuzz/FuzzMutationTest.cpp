// Every fuzz target over its seed inputs and a few thousand mutations of them, the same
// ones at every run. libFuzzer, when it is installed, explores further (see CMakeLists.txt).
#include "Fuzz/Targets/FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace larkvale::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path seedDirectory = LARKVALE_TEST_FIXTURES;

std::vector<std::string> seedsOf(std::string_view target) {
    std::vector<std::string> seeds;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(seedDirectory / target, error)) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::ranges::sort(seeds);
    return seeds;
}

// LARKVALE_FUZZ_RUNS asks for more (or fewer) mutations per target.
int mutationCount() {
    if (const char* runs = std::getenv("LARKVALE_FUZZ_RUNS")) {
        return std::max(0, std::atoi(runs));
    }
    return 20'000;
}

// Small, blind mutations of the kind that find parser faults: bytes that mean something to
// JSON, URLs, dates and UTF-8, pieces of other seeds, cut and repeated stretches.
class Mutator {
public:
    Mutator(std::string_view target, const std::vector<std::string>& seeds)
        : random_(std::hash<std::string_view>()(target)), seeds_(seeds) {}

    std::string next() {
        std::string input = seeds_[pick(seeds_.size())];
        const std::size_t steps = 1 + pick(6);
        for (std::size_t step = 0; step < steps; ++step) {
            mutate(input);
        }
        return input;
    }

private:
    std::size_t pick(std::size_t count) {
        return count == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    void mutate(std::string& input) {
        static constexpr std::array<std::string_view, 28> tokens = {"\"",
                                                                    "\\",
                                                                    "{",
                                                                    "}",
                                                                    "[",
                                                                    "]",
                                                                    ",",
                                                                    ":",
                                                                    "null",
                                                                    "true",
                                                                    "-0",
                                                                    "1e308",
                                                                    "5.0",
                                                                    "9223372036854775808",
                                                                    "-9223372036854775809",
                                                                    "%",
                                                                    "%FF",
                                                                    "&",
                                                                    "=",
                                                                    "#",
                                                                    "?",
                                                                    "\xC3",
                                                                    "\xED\xA0\x80",
                                                                    "\xFF",
                                                                    "T",
                                                                    "+14:00",
                                                                    "\n",
                                                                    std::string_view("\0", 1)};
        const std::size_t at = pick(input.size() + 1);
        switch (pick(7)) {
        case 0: // flip a bit
            if (!input.empty()) {
                input[at % input.size()] ^= static_cast<char>(1 << pick(8));
            }
            break;
        case 1: // a token in place of a byte
            if (!input.empty()) {
                input.erase(at % input.size(), 1);
            }
            [[fallthrough]];
        case 2: // a token inserted
            input.insert(std::min(at, input.size()), tokens[pick(tokens.size())]);
            break;
        case 3: // a stretch cut out
            input.erase(std::min(at, input.size()), 1 + pick(8));
            break;
        case 4: { // a stretch repeated
            const std::string stretch = input.substr(std::min(at, input.size()), 1 + pick(16));
            input.insert(std::min(at + stretch.size(), input.size()), stretch);
            break;
        }
        case 5: { // the start of this input, the end of another
            const std::string& other = seeds_[pick(seeds_.size())];
            input =
                input.substr(0, at) + other.substr(std::min(pick(other.size() + 1), other.size()));
            break;
        }
        default: // the end cut off
            input.resize(std::min(at, input.size()));
            break;
        }
    }

    std::mt19937_64 random_;
    const std::vector<std::string>& seeds_;
};

class FuzzTarget : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzTarget, SeedsAndTheirMutationsKeepEveryProperty) {
    const Target& target = GetParam();
    const auto seeds = seedsOf(target.name);
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << (seedDirectory / target.name);
    const auto passes = [&](const std::string& input) {
        try {
            target.run(input);
            return true;
        } catch (const PropertyFailure& failure) {
            ADD_FAILURE() << failure.what() << "\n  input: " << testing::PrintToString(input);
            return false;
        }
    };
    for (const std::string& seed : seeds) {
        ASSERT_TRUE(passes(seed));
    }
    Mutator mutator(target.name, seeds);
    for (int run = mutationCount(); run > 0; --run) {
        ASSERT_TRUE(passes(mutator.next()));
    }
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzTarget,
                         ::testing::ValuesIn(targets().begin(), targets().end()),
                         [](const auto& parameter) { return std::string(parameter.param.name); });

TEST(FuzzTargets, EachHasSeedsAndEachSeedFolderATarget) {
    for (const Target& target : targets()) {
        EXPECT_FALSE(seedsOf(target.name).empty()) << target.name;
    }
    for (const auto& entry : fs::directory_iterator(seedDirectory)) {
        EXPECT_NE(find(entry.path().filename().string()), nullptr) << entry.path();
    }
}

} // namespace
} // namespace larkvale::fuzz
