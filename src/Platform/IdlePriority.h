#pragma once

#include <functional>

/// One thread at idle scheduling priority for long work nothing waits on while it runs (the
/// bulk of a log's rewrite). The kernel gives it a core only when no ordinary thread wants
/// one, and counts a core busy with it as free when placing woken threads, so it never holds
/// up the thread that draws the windows. The callers' own priority is left alone: an
/// unprivileged thread could not raise it again afterwards.
///
/// A preempted idle thread may not run again for as long as the machine stays busy, so any
/// lock it holds meanwhile must be one the main thread never waits for. Its work takes none
/// but the heap's; the thread therefore keeps a heap pool of its own, which it gets only when
/// it starts before other threads do (`start`).
namespace larkvale::IdlePriority {

/// Starts the thread and waits until it has its heap pool: right after
/// HeapMemory::limitPools, before any other thread starts. Without it the thread starts at
/// the first `run`, and may share a pool with any thread.
void start();

/// Runs `work` on the idle thread and returns once it is done, rethrowing what it threw;
/// works waiting at once run in turn. Runs `work` on the caller when no thread can be
/// started, when the caller is the idle thread, or in a forked child.
void run(const std::function<void()>& work);

} // namespace larkvale::IdlePriority
