#include "Larkvale/DeferredLaunch.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ; // NOLINT: the process environment, as POSIX declares it

namespace larkvale::DeferredLaunch {

namespace {

// Everything below runs in a forked child of a process with other threads: system calls
// only, no allocation, no locks.

void waitUntilGone(pid_t watched, int handle) {
    if (handle >= 0) {
        // A process handle turns readable when the process ends, even before it is reaped.
        pollfd ended{handle, POLLIN, 0};
        while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
        }
        return;
    }
    const timespec interval{0, 200'000'000};
    while (::kill(watched, 0) == 0 || errno == EPERM) {
        ::nanosleep(&interval, nullptr);
    }
}

void resetSignals() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void closeAllButStandardStreams() {
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) {
        return;
    }
#endif
    for (int descriptor = 3; descriptor < 65536; ++descriptor) {
        ::close(descriptor);
    }
}

} // namespace

bool startAfterExit(std::int32_t watched, const std::filesystem::path& program,
                    const std::vector<std::string>& arguments) {
    if (watched <= 0 || !program.is_absolute()) {
        return false;
    }
    // Made before forking: the child must not allocate.
    std::vector<std::string> owned{program.string()};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : owned) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Opened while the process surely exists, so a reused number cannot fool the wait.
    int handle = -1;
#ifdef SYS_pidfd_open
    handle = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(watched), 0U));
#endif

    const pid_t first = ::fork();
    if (first == 0) {
        // A session of its own and a second fork: the waiting process is nobody's child
        // here and survives this process and its terminal.
        ::setsid();
        const pid_t second = ::fork();
        if (second != 0) {
            ::_exit(second < 0 ? 1 : 0);
        }
        waitUntilGone(watched, handle);
        resetSignals();
        closeAllButStandardStreams();
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    if (handle >= 0) {
        ::close(handle);
    }
    if (first < 0) {
        return false;
    }
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace larkvale::DeferredLaunch
