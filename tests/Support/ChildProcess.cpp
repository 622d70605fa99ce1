#include "Support/ChildProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ; // NOLINT: the process environment, as POSIX declares it

namespace larkvale::Support {

Pipe::Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("could not create a pipe");
    }
    read = ends[0];
    write = ends[1];
}

Pipe::~Pipe() {
    closeRead();
    closeWrite();
}

void Pipe::closeRead() {
    if (read >= 0) {
        ::close(read);
        read = -1;
    }
}

void Pipe::closeWrite() {
    if (write >= 0) {
        ::close(write);
        write = -1;
    }
}

std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
    while (!directories.empty()) {
        const auto colon = directories.find(':');
        const auto candidate = std::filesystem::path(directories.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
    }
    return {};
}

pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int input,
            int output, const std::string& logFile) {
    const std::string program = onPath(arguments[0]);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    pid_t child = -1;
    if (!program.empty() && log >= 0 && nothing >= 0) {
        const pid_t parent = ::getpid();
        child = ::fork();
        if (child == 0) {
            // Only system calls from here to exec: other threads may hold locks.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) {
                ::_exit(127);
            }
            ::dup2(input >= 0 ? input : nothing, STDIN_FILENO);
            ::dup2(output >= 0 ? output : log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }
    if (log >= 0) {
        ::close(log);
    }
    if (nothing >= 0) {
        ::close(nothing);
    }
    return child > 0 ? child : -1;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const auto& override : overrides) {
            replaced = replaced || override.starts_with(name);
        }
        if (!replaced) {
            result.emplace_back(text);
        }
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        std::array<char, 256> buffer{};
        const auto got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) {
            return {};
        }
        line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

bool hasExited(pid_t process) {
    int status = 0;
    return ::waitpid(process, &status, WNOHANG) == process;
}

int runToEnd(std::vector<std::string> arguments, std::chrono::milliseconds limit,
             const std::string& logFile) {
    pid_t child = spawn(std::move(arguments), environmentWith({}), -1, -1, logFile);
    if (child < 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t reaped = ::waitpid(child, &status, WNOHANG);
        if (reaped == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (reaped == -1 && errno != EINTR) {
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            stopProcess(child);
            return -1;
        }
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
}

void stopProcess(pid_t& process) {
    if (process > 0) {
        ::kill(process, SIGTERM);
        int status = 0;
        while (::waitpid(process, &status, 0) == -1 && errno == EINTR) {
        }
        process = -1;
    }
}

} // namespace larkvale::Support
