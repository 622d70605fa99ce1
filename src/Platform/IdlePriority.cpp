#include "Platform/IdlePriority.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace larkvale::IdlePriority {

namespace {

// How many `Awaited` scopes live; read at every step.
std::atomic<int> awaitedCount{0};

struct Job {
    const std::function<bool()>* step = nullptr;
    std::exception_ptr failure;
    bool running = false;
    bool done = false;
    bool handedBack = false;
};

void runHere(const std::function<bool()>& step) {
    while (step()) {
    }
}

class IdleThread;
std::atomic<IdleThread*> startedThread{nullptr};

class IdleThread {
public:
    IdleThread() {
        thread_ = std::make_unique<std::thread>([this] { loop(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
        startedThread = this;
    }

    ~IdleThread() {
        startedThread = nullptr;
        if (::getpid() != process_) {
            static_cast<void>(thread_.release()); // a forked child's copy of its parent's thread
            return;
        }
        {
            const std::scoped_lock lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_->join();
    }

    IdleThread(const IdleThread&) = delete;
    IdleThread& operator=(const IdleThread&) = delete;

    void runInSteps(const std::function<bool()>& step) {
        // A forked child has none of its parent's threads.
        if (::getpid() != process_ || std::this_thread::get_id() == thread_->get_id() ||
            awaitedCount > 0) {
            runHere(step);
            return;
        }
        Job job;
        job.step = &step;
        {
            std::unique_lock lock(mutex_);
            jobs_.push_back(&job);
            changed_.notify_all();
            changed_.wait(lock, [&] {
                return job.done || job.handedBack || (!job.running && awaitedCount > 0);
            });
            if (!job.done && !job.handedBack) { // taken back before the thread began it
                std::erase(jobs_, &job);
                job.handedBack = true;
            }
        }
        if (job.failure) {
            std::rethrow_exception(job.failure);
        }
        if (job.handedBack) {
            runHere(step);
        }
    }

    // Lets waiting callers see that work is now awaited.
    void wake() {
        { const std::scoped_lock lock(mutex_); }
        changed_.notify_all();
    }

private:
    void loop() {
        // Refused only where a sandbox forbids it; the work then runs as it would have.
        const sched_param idle{};
        ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &idle);
        // The thread's first allocation picks its heap pool: a new one, while no other
        // thread has taken the last the heap may make.
        void* volatile first = std::malloc(1);
        std::free(first);
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            Job* job = jobs_.front();
            jobs_.pop_front();
            job->running = true;
            lock.unlock();
            bool more = true;
            try {
                while ((more = (*job->step)()) && awaitedCount == 0) {
                }
            } catch (...) {
                job->failure = std::current_exception();
                more = false;
            }
            lock.lock();
            (more ? job->handedBack : job->done) = true;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job*> jobs_;
    bool started_ = false;
    bool stopping_ = false;
    const pid_t process_ = ::getpid();
    std::unique_ptr<std::thread> thread_;
};

IdleThread* idleThread() {
    try {
        static IdleThread thread;
        return &thread;
    } catch (const std::system_error&) {
        return nullptr;
    }
}

} // namespace

void start() {
    idleThread();
}

void runInSteps(const std::function<bool()>& step) {
    if (auto* thread = idleThread()) {
        thread->runInSteps(step);
    } else {
        runHere(step);
    }
}

Awaited::Awaited() {
    ++awaitedCount;
    if (auto* thread = startedThread.load()) {
        thread->wake();
    }
}

Awaited::~Awaited() {
    --awaitedCount;
}

} // namespace larkvale::IdlePriority
