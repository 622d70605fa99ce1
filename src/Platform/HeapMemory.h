#pragma once

namespace larkvale::HeapMemory {

/// Keeps the heap to a few pools shared by all threads. The program's threads mostly wait,
/// and a pool of each thread's own holds the memory that thread freed for it alone. Call
/// before any thread starts.
void limitPools() noexcept;

/// Gives the system back the whole pages that lie free inside the heap: memory freed among
/// blocks still in use otherwise stays with the process. Worth its walk over the heap only
/// after much was freed at once.
void releaseFreePages() noexcept;

} // namespace larkvale::HeapMemory
