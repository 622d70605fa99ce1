#include "Core/AppName.h"

#include "Platform/Text.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

TEST(AppName, IsValidTextAndEmptyMeansNone) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {" ", " "},
        {"Code", "Code"},
        {"Caf\xC3", "Caf\xEF\xBF\xBD"},
        {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"Caf\xC3\xA9 \xE2\x98\x95 with a name longer than any short string",
         "Caf\xC3\xA9 \xE2\x98\x95 with a name longer than any short string"},
    };
    for (const auto& [given, kept] : cases) {
        const AppName name(given);
        EXPECT_EQ(name.has_value(), kept.has_value()) << given.value_or("none");
        if (kept) {
            EXPECT_EQ(*name, *kept);
            EXPECT_TRUE(Text::isValidUtf8(*name));
        }
        EXPECT_EQ(name, kept);
    }
    // A name is the same whichever form it came in, and equal to its own sanitized text.
    EXPECT_EQ(AppName("Caf\xC3"), AppName(std::string("Caf\xEF\xBF\xBD")));
    EXPECT_NE(AppName("Code"), AppName("code"));
    EXPECT_NE(AppName("Code"), AppName());
}

// Text compares as the name it would make, in every form, and comparing keeps no text: only
// names that minutes hold stay for the process.
TEST(AppName, ComparesWithTextAsItsNameWithoutKeepingTheText) {
    const AppName names[] = {AppName(), AppName("Code"), AppName("Caf\xC3")};
    const std::string texts[] = {
        "",          "Code", "code", "Caf\xC3", "Caf\xEF\xBF\xBD", "Caf", "Caf\xC3\xA9",
        "Code \xFF", // never a name
    };
    const std::size_t kept = AppName::keptCount();
    std::vector<bool> equal;
    for (const auto& name : names) {
        for (const auto& text : texts) {
            const bool asString = name == text;
            EXPECT_EQ(name == text.c_str(), asString) << text;
            EXPECT_EQ(name == std::optional(text), asString) << text;
            equal.push_back(asString);
        }
        EXPECT_EQ(name == std::optional<std::string>(), !name.has_value());
    }
    EXPECT_EQ(AppName::keptCount(), kept);

    // The same answers as comparing the names the texts make.
    auto answer = equal.begin();
    for (const auto& name : names) {
        for (const auto& text : texts) {
            EXPECT_EQ(*answer++, name == AppName(text)) << text;
        }
    }
    EXPECT_GT(AppName::keptCount(), kept);
}

// Threads naming the same applications at once, each in its own order and with names of its
// own between them, get one entry per name.
TEST(AppName, NamesAreSharedAcrossThreads) {
    constexpr int threadCount = 4;
    constexpr int nameCount = 200;
    // Steps prime to the count: each thread visits every name once, in its own order.
    constexpr std::array steps = {1, 3, 7, 9};
    const auto text = [](int i) { return "Shared app " + std::to_string(i); };
    std::array<std::vector<AppName>, threadCount> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            seen[t].resize(nameCount);
            for (int k = 0; k < nameCount; ++k) {
                const int i = (k * steps[t] + t) % nameCount;
                seen[t][i] = AppName(text(i));
                const AppName own(text(i) + " of thread " + std::to_string(t));
                EXPECT_EQ(*own, text(i) + " of thread " + std::to_string(t));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < nameCount; ++i) {
        EXPECT_EQ(*seen[0][i], text(i));
        for (int t = 1; t < threadCount; ++t) {
            EXPECT_EQ(&*seen[t][i], &*seen[0][i]) << i;
        }
    }
}

} // namespace
} // namespace larkvale
