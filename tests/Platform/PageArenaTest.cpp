#include "Platform/PageArena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

struct Placed {
    std::byte* at;
    std::size_t bytes;
    std::byte mark;
};

TEST(PageArena, ThreadsPlaceApartAndAlignedUntilFullAndTrimmingKeepsWhatWasPlaced) {
    constexpr std::size_t capacity = (std::size_t{5} << 20) + 12345;
    PageArena arena(capacity);
    ASSERT_EQ(arena.capacity(), capacity);
    std::mutex lock;
    std::vector<Placed> placed;
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Sizes and alignments that do not line up with each other or with pages.
            for (std::size_t n = 0;; ++n) {
                const std::size_t bytes = 1 + (n * 7919 + static_cast<std::size_t>(t)) % 30000;
                const std::size_t alignment = std::size_t{1} << (n % 7);
                auto* const at = static_cast<std::byte*>(arena.place(bytes, alignment));
                if (at == nullptr) {
                    return;
                }
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignment, 0U);
                const auto mark = static_cast<std::byte>(1 + t * 50 + static_cast<int>(n % 50));
                std::memset(at, static_cast<int>(mark), bytes);
                const std::lock_guard guard(lock);
                placed.push_back({at, bytes, mark});
            }
        });
    }
    threads.clear();

    std::ranges::sort(placed, {}, &Placed::at);
    ASSERT_FALSE(placed.empty());
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_LE(placed[i - 1].at + placed[i - 1].bytes, placed[i].at) << "overlap at " << i;
    }
    const std::byte* const first = placed.front().at;
    EXPECT_LE(placed.back().at + placed.back().bytes, first + capacity);
    EXPECT_GT(arena.used(), capacity - 30000 - 64) << "full before it gave up";
    EXPECT_EQ(arena.place(capacity - arena.used() + 1, 1), nullptr);

    arena.trim();
    EXPECT_EQ(arena.place(1, 1), nullptr);
    for (const Placed& p : placed) {
        EXPECT_TRUE(std::all_of(p.at, p.at + p.bytes, [&](std::byte b) { return b == p.mark; }));
    }
}

TEST(PageArena, PlacesZeroedMemoryAndGivesNullWhenNothingFitsOrWasMapped) {
    PageArena arena(4096);
    auto* const at = static_cast<unsigned char*>(arena.place(4000, 8));
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(std::all_of(at, at + 4000, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(arena.place(97, 1), nullptr) << "4000 + 97 is past the end";
    EXPECT_NE(arena.place(96, 1), nullptr);
    arena.trim();

    // Trimmed to the huge page holding what was placed; that stays as written.
    PageArena large(std::size_t{8} << 20);
    auto* const kept = static_cast<unsigned char*>(large.place(100, 1));
    ASSERT_NE(kept, nullptr);
    std::memset(kept, 7, 100);
    large.trim();
    EXPECT_EQ(large.capacity(), std::size_t{2} << 20);
    EXPECT_TRUE(std::all_of(kept, kept + 100, [](unsigned char b) { return b == 7; }));

    for (const std::size_t capacity : {std::size_t{0}, ~std::size_t{0}}) {
        PageArena none(capacity);
        EXPECT_EQ(none.capacity(), 0U);
        EXPECT_EQ(none.place(1, 1), nullptr);
        none.trim();
    }
}

} // namespace
} // namespace larkvale
