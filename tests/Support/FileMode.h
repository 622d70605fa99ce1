#pragma once

#include <filesystem>
#include <sys/stat.h>

namespace larkvale::Support {

/// Sets the process umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

/// The permission bits of `path`, or ~0 when it cannot be looked at.
inline mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return static_cast<mode_t>(~0u);
    }
    return status.st_mode & 07777;
}

} // namespace larkvale::Support
