#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace larkvale {

FileDescriptor::~FileDescriptor() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileDescriptor FileDescriptor::open(const std::filesystem::path& path, int flags, mode_t mode) {
    for (;;) {
        const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EINTR) {
            return FileDescriptor(descriptor);
        }
    }
}

int FileDescriptor::close() {
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    return result;
}

bool FileDescriptor::writeAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> FileDescriptor::readAt(std::uint64_t offset, std::size_t count) const {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t result =
            ::pread(descriptor_, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            return std::nullopt;
        }
        if (result == 0) {
            break;
        }
        got += static_cast<std::size_t>(result);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<std::size_t> FileDescriptor::readAppending(std::string& buffer,
                                                         std::size_t count) const {
    const std::size_t before = buffer.size();
    buffer.resize(before + count);
    for (;;) {
        const ssize_t result = ::read(descriptor_, buffer.data() + before, count);
        if (result >= 0) {
            buffer.resize(before + static_cast<std::size_t>(result));
            return static_cast<std::size_t>(result);
        }
        if (errno != EINTR) {
            buffer.resize(before);
            return std::nullopt;
        }
    }
}

std::optional<FileStatus> FileDescriptor::status() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        return std::nullopt;
    }
    return FileStatus{static_cast<std::uint64_t>(status.st_size),
                      static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace larkvale
