#include "Platform/Files.h"

#include "Platform/SecureRandom.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace larkvale::Files {

namespace {

// Owns an open file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    explicit operator bool() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    // Closing can report a deferred write error (NFS, quotas), so callers check it. Never
    // retried: on Linux the descriptor is gone even when close fails with EINTR.
    int close() {
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result;
    }

private:
    int descriptor_;
};

// Removes a temporary file on the way out unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& path) : path_(path) {}
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void keep() { path_.clear(); }

private:
    std::filesystem::path path_;
};

// Writes all of `bytes`, resuming after partial writes and signals. False with errno set.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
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

std::filesystem::path directoryOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
    static constexpr std::string_view hexDigits = "0123456789abcdef";
    std::string name = "." + path.filename().string() + ".tmp-";
    for (const std::uint8_t byte : SecureRandom::bytes(8)) {
        name += hexDigits[byte >> 4];
        name += hexDigits[byte & 0x0F];
    }
    return directoryOf(path) / name;
}

// Makes the rename itself durable.
void syncDirectoryOf(const std::filesystem::path& path) {
    const FileDescriptor directory(
        ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a directory (EINVAL); there is nothing more to do there.
    if (!directory || (::fsync(directory.get()) != 0 && errno != EINVAL)) {
        throw FileError(path, "sync the directory of", errno);
    }
}

bool lockFile(int descriptor, int operation) {
    while (::flock(descriptor, operation) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Locks the open file, then checks that `path` still names it: takeAll unlinks the file
// under an exclusive lock, so whoever opened it just before must start over with the new one.
bool lockWhileStillAt(const FileDescriptor& file, const std::filesystem::path& path,
                      int operation) {
    if (!lockFile(file.get(), operation)) {
        return false;
    }
    struct stat opened {};
    struct stat named {};
    return ::fstat(file.get(), &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::optional<std::string> readFrom(const FileDescriptor& file) {
    std::string contents;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count > 0) {
            contents.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            return contents;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

// Each try loses only to a takeAll that removed the file in between; a few are plenty.
constexpr int lockAttempts = 8;

} // namespace

FileError::FileError(const std::filesystem::path& path, std::string_view action, int errorNumber)
    : std::runtime_error("Could not " + std::string(action) + " " + path.string() + ": " +
                         std::generic_category().message(errorNumber)),
      path_(path), errorNumber_(errorNumber) {}

void writeAtomically(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
    writeAtomicallyThrough(path, temporaryPathFor(path), contents, mode);
}

void writeAtomicallyThrough(const std::filesystem::path& path,
                            const std::filesystem::path& temporaryPath, std::string_view contents,
                            mode_t mode) {
    // O_EXCL and O_NOFOLLOW: never write through a file or symlink planted at that name.
    FileDescriptor file(
        ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file) {
        throw FileError(path, "create a temporary file next to", errno);
    }
    TemporaryFile temporary(temporaryPath);
    if (!writeAll(file.get(), contents)) {
        throw FileError(path, "write", errno);
    }
    if (::fsync(file.get()) != 0 || file.close() != 0) {
        throw FileError(path, "flush", errno);
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        throw FileError(path, "replace", errno);
    }
    temporary.keep();
    syncDirectoryOf(path);
}

bool appendLine(const std::filesystem::path& path, std::string_view line, mode_t mode) {
    // One write per line is what keeps concurrent appends from interleaving.
    std::string record;
    record.reserve(line.size() + 1);
    record.append(line);
    record += '\n';
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        FileDescriptor file(
            ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file) {
            return false;
        }
        // Shared: appenders only exclude takeAll, not each other.
        if (lockWhileStillAt(file, path, LOCK_SH)) {
            return writeAll(file.get(), record) && file.close() == 0;
        }
    }
    return false;
}

std::optional<std::string> readAll(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        return std::nullopt;
    }
    return readFrom(file);
}

std::optional<std::string> takeAll(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file) {
            return std::nullopt;
        }
        if (!lockWhileStillAt(file, path, LOCK_EX)) {
            continue; // another taker removed it first; look again
        }
        // Under the exclusive lock no append is half done, and any that waits will see the
        // name gone and start a new file.
        auto contents = readFrom(file);
        if (contents) {
            ::unlink(path.c_str());
        }
        return contents;
    }
    return std::nullopt;
}

bool createDirectories(const std::filesystem::path& path, mode_t mode) {
    if (path.empty()) {
        return false;
    }
    // std::filesystem::create_directories would give the intermediates 0777.
    std::filesystem::path partial;
    for (const std::filesystem::path& component : path) {
        partial /= component;
        ::mkdir(partial.c_str(), mode); // existing parts fail with EEXIST, which is fine
    }
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace larkvale::Files
