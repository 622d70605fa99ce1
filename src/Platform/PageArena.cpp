#include "Platform/PageArena.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace larkvale {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

PageArena::PageArena(std::size_t capacity) noexcept {
    if (capacity == 0 || capacity > (std::size_t{1} << 40)) {
        return;
    }
    // Huge pages sit at 2 MB boundaries: map one more and cut the ends off to reach one.
    const std::size_t wanted = roundUp(capacity, hugePage);
    void* mapping = mmap(nullptr, wanted + hugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    auto* const start = static_cast<std::byte*>(mapping);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = roundUp(address, hugePage) - address;
    if (head > 0) {
        munmap(start, head);
    }
    if (hugePage - head > 0) {
        munmap(start + head + wanted, hugePage - head);
    }
    base_ = start + head;
    mapped_ = wanted;
    capacity_ = capacity;
    // Without huge pages the arena still works, a fault per small page.
    madvise(base_, mapped_, MADV_HUGEPAGE);
}

PageArena::~PageArena() {
    if (mapped_ > 0) {
        munmap(base_, mapped_);
    }
}

void* PageArena::place(std::size_t bytes, std::size_t alignment) noexcept {
    std::size_t used = used_.load(std::memory_order_relaxed);
    std::size_t start = 0;
    do {
        start = roundUp(used, alignment);
        if (start > capacity_ || bytes > capacity_ - start) {
            return nullptr;
        }
    } while (!used_.compare_exchange_weak(used, start + bytes, std::memory_order_relaxed));
    return base_ + start;
}

void PageArena::trim() noexcept {
    // A huge page partly used stays whole: splitting it would give back less than it costs,
    // for on some virtual machines every small page of a split one faults again at its next
    // touch.
    const std::size_t kept = roundUp(used(), hugePage);
    if (kept < mapped_) {
        munmap(base_ + kept, mapped_ - kept);
        mapped_ = kept;
    }
    capacity_ = std::min(capacity_, kept);
    used_.store(capacity_, std::memory_order_relaxed);
}

} // namespace larkvale
