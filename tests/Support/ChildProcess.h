#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace larkvale::Support {

/// Both ends of a pipe, closed on destruction.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead();
    void closeWrite();
};

/// The program's path on PATH; empty when it is not there.
std::string onPath(const std::string& program);

/// Starts `arguments[0]` from PATH with the given standard streams (-1: /dev/null for input,
/// the log for output). The child gets SIGTERM when this process dies, so a crashed test
/// leaves no daemon behind. -1 when it could not be started.
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int input,
            int output, const std::string& logFile);

/// This process's environment with `overrides` (NAME=value) in place of their names.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides);

/// The first line the process writes to `fd`, or empty when none comes in time.
std::string readLine(int fd, std::chrono::milliseconds limit);

bool hasExited(pid_t process);

/// Runs `arguments[0]` from PATH to its end, its output to the log; its exit status, or -1
/// when it could not be started or did not end within `limit` (it is then stopped).
int runToEnd(std::vector<std::string> arguments, std::chrono::milliseconds limit,
             const std::string& logFile = "/dev/null");

/// Sends SIGTERM and reaps the process; sets it to -1.
void stopProcess(pid_t& process);

} // namespace larkvale::Support
