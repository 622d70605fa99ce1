#include "Platform/HeapMemory.h"

#include <malloc.h>

namespace larkvale::HeapMemory {

namespace {

// The main thread and the background work each find one free most of the time.
constexpr int poolCount = 2;

} // namespace

void limitPools() noexcept {
    mallopt(M_ARENA_MAX, poolCount);
}

void releaseFreePages() noexcept {
    malloc_trim(0);
}

} // namespace larkvale::HeapMemory
