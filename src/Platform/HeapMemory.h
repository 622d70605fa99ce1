#pragma once

namespace larkvale::HeapMemory {

/// Keeps the heap to a few pools shared by all threads. The program's threads mostly wait,
/// and a pool of each thread's own holds the memory that thread freed for it alone. Call
/// before any thread starts.
void limitPools() noexcept;

} // namespace larkvale::HeapMemory
