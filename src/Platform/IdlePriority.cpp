#include "Platform/IdlePriority.h"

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

struct Job {
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    bool done = false;
};

class IdleThread {
public:
    IdleThread() {
        thread_ = std::make_unique<std::thread>([this] { loop(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }

    ~IdleThread() {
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

    void run(const std::function<void()>& work) {
        // A forked child has none of its parent's threads.
        if (::getpid() != process_ || std::this_thread::get_id() == thread_->get_id()) {
            work();
            return;
        }
        Job job{&work, nullptr, false};
        std::unique_lock lock(mutex_);
        jobs_.push_back(&job);
        changed_.notify_all();
        changed_.wait(lock, [&] { return job.done; });
        if (job.failure) {
            std::rethrow_exception(job.failure);
        }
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
            lock.unlock();
            try {
                (*job->work)();
            } catch (...) {
                job->failure = std::current_exception();
            }
            lock.lock();
            job->done = true;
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

void run(const std::function<void()>& work) {
    if (auto* thread = idleThread()) {
        thread->run(work);
    } else {
        work();
    }
}

} // namespace larkvale::IdlePriority
