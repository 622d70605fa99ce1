#pragma once

#include <atomic>
#include <cstddef>

namespace larkvale {

/// Memory for many records placed once and given back together. It is mapped on its own and
/// in huge pages where the system gives them, so that filling it costs a page fault per 2 MB
/// instead of one per 4 KB; only what is touched takes memory, and the whole mapping goes back
/// to the system when the arena is destroyed. Placing is safe from many threads at once.
class PageArena {
public:
    /// Reserves `capacity` bytes of address space. An arena that could not be mapped has no
    /// room: place() gives null.
    explicit PageArena(std::size_t capacity) noexcept;
    ~PageArena();
    PageArena(const PageArena&) = delete;
    PageArena& operator=(const PageArena&) = delete;

    /// `bytes` of zeroed memory aligned to `alignment` (a power of two, at most a page), or
    /// null when they do not fit in what is left.
    void* place(std::size_t bytes, std::size_t alignment) noexcept;

    /// Gives the huge pages past the one holding the last byte placed back to the system and
    /// places nothing more. Call once placing is over.
    void trim() noexcept;

    /// The bytes placed so far, alignment included.
    std::size_t used() const noexcept { return used_.load(std::memory_order_relaxed); }
    /// The bytes that can be placed; 0 when nothing could be mapped.
    std::size_t capacity() const noexcept { return capacity_; }

private:
    std::byte* base_ = nullptr;
    std::size_t mapped_ = 0;
    std::size_t capacity_ = 0;
    std::atomic<std::size_t> used_ = 0;
};

} // namespace larkvale
