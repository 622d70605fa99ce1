#include "Collection/PastDay/CommandRunner.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace larkvale {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often the exit is checked where the kernel gives no process descriptor (before 5.3,
// or a sandbox that refuses pidfd_open).
constexpr std::chrono::milliseconds exitCheckWithoutDescriptor{20};
constexpr std::size_t readChunk = 64 * 1024;

SteadyClock::duration clamped(Seconds seconds) {
    // Negative and NaN mean at once; anything beyond a year is as good as never.
    const Seconds bounded = std::min(seconds.count() > 0 ? seconds : Seconds(0), Seconds(3.2e7));
    return std::chrono::duration_cast<SteadyClock::duration>(bounded);
}

// posix_spawn's attribute and file-action objects, released on every path.
class SpawnSetup {
public:
    explicit SpawnSetup(int outputDescriptor) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        ready_ = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawn_file_actions_adddup2(&actions_, outputDescriptor, 1) == 0 &&
                 posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
        // A group of its own, so that the time-out reaches whatever the command starts; no
        // signal blocked or handled as the caller's thread has it.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal :
             {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2}) {
            sigaddset(&defaults, signal);
        }
        ready_ =
            ready_ &&
            posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                       POSIX_SPAWN_SETSIGDEF) == 0 &&
            posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
            posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0;
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    std::optional<pid_t> spawn(const std::string& path, const std::vector<std::string>& arguments) {
        if (!ready_) {
            return std::nullopt;
        }
        std::vector<std::string> words{path};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), &actions_, &attributes_, argv.data(), environ) != 0) {
            return std::nullopt;
        }
        return pid;
    }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool ready_ = false;
};

// Until it is reaped the child's pid, and with it its group's id, cannot be reused, so
// signalling both never reaches a stranger. The child itself is signalled too in case it
// left the group.
void signalCommand(pid_t pid, int signal) {
    ::kill(-pid, signal);
    ::kill(pid, signal);
}

// Looks without reaping, so the pid stays the child's.
bool hasExited(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

siginfo_t reap(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return info;
}

} // namespace

std::optional<std::string> CommandRunner::standardOutput(const std::string& executablePath,
                                                         const std::vector<std::string>& arguments,
                                                         Seconds timeout) {
    return runToCompletion(executablePath, arguments, timeout, grace_);
}

std::optional<std::string> CommandRunner::runToCompletion(const std::string& executablePath,
                                                          const std::vector<std::string>& arguments,
                                                          Seconds timeout, Seconds grace) {
    if (!executablePath.starts_with('/')) {
        return std::nullopt;
    }
    int ends[2];
    // Close-on-exec, so that no command started meanwhile on another thread holds the
    // write end and keeps this output from ending.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    FileDescriptor output(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const std::optional<pid_t> child = SpawnSetup(writeEnd.get()).spawn(executablePath, arguments);
    writeEnd.close();
    if (!child) {
        return std::nullopt;
    }
    const pid_t pid = *child;
    // Readable once the child has exited: the wait needs no timer that races the exit.
    // (glibc 2.36 declares pidfd_open without C linkage, so it is called by number.)
    const FileDescriptor exitNotice(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    std::string collected;
    bool exited = false;
    bool stopped = false;
    int signalsSent = 0;
    SteadyClock::time_point deadline = SteadyClock::now() + clamped(timeout);
    while (output || !exited) {
        const SteadyClock::time_point now = SteadyClock::now();
        if (now >= deadline) {
            // Past the time-out: ask the group to terminate, kill it after a grace, and
            // after another grace stop waiting for a descendant that escaped the group.
            if (signalsSent == 2) {
                break;
            }
            stopped = true;
            signalCommand(pid, signalsSent == 0 ? SIGTERM : SIGKILL);
            ++signalsSent;
            deadline = now + clamped(grace);
            continue;
        }
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (!exitNotice && !exited) {
            wait = std::min(wait, exitCheckWithoutDescriptor);
        }
        pollfd watched[2];
        nfds_t count = 0;
        if (output) {
            watched[count++] = {output.get(), POLLIN, 0};
        }
        if (exitNotice && !exited) {
            watched[count++] = {exitNotice.get(), POLLIN, 0};
        }
        if (::poll(watched, count, static_cast<int>(std::min<long long>(wait.count(), 60'000))) <
                0 &&
            errno != EINTR) {
            stopped = true;
            break;
        }
        if (output && watched[0].revents != 0) {
            const auto read = output.readAppending(collected, readChunk);
            if (!read || *read == 0) {
                output.close();
            }
        }
        exited = exited || hasExited(pid);
    }
    // Whatever still holds the write end no longer keeps this call.
    output.close();
    if (!exited) {
        signalCommand(pid, SIGKILL);
    }
    const siginfo_t ending = reap(pid);
    if (stopped || ending.si_code != CLD_EXITED || ending.si_status != 0) {
        return std::nullopt;
    }
    return Text::sanitizedUtf8(collected);
}

} // namespace larkvale
