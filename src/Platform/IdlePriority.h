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
/// the first `runInSteps`, and may share a pool with any thread.
void start();

/// Calls `step` on the idle thread until it returns false, and returns once it has,
/// rethrowing what it threw; works waiting at once run in turn. Each step should be short
/// (a few milliseconds of work): between steps the work can be handed back to its caller.
/// Runs on the caller when no thread can be started, when the caller is the idle thread, in
/// a forked child, or while work is awaited.
void runInSteps(const std::function<bool()>& step);

/// Marks work the user is waiting for, as long as it lives. Meanwhile nothing is held back
/// at idle priority: new work runs on its caller, and work under way or queued on the idle
/// thread goes back to its caller at the next step, so a purge the user waits for never
/// waits behind a prune that a busy machine starves.
class Awaited {
public:
    Awaited();
    ~Awaited();
    Awaited(const Awaited&) = delete;
    Awaited& operator=(const Awaited&) = delete;
};

} // namespace larkvale::IdlePriority
