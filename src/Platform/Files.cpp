#include "Platform/Files.h"

#include "Platform/FileDescriptor.h"
#include "Platform/SecureRandom.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace larkvale::Files {

namespace {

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

std::filesystem::path directoryOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
    static constexpr std::string_view hexDigits = "0123456789abcdef";
    // Appended piece by piece: GCC 12 at -O3 takes `"." + string` for an overlapping copy.
    std::string name(".");
    name.append(path.filename().string()).append(".tmp-");
    for (const std::uint8_t byte : SecureRandom::bytes(8)) {
        name += hexDigits[byte >> 4];
        name += hexDigits[byte & 0x0F];
    }
    return directoryOf(path) / name;
}

// Makes the rename itself durable.
void syncDirectoryOf(const std::filesystem::path& path) {
    const auto directory = FileDescriptor::open(directoryOf(path), O_RDONLY | O_DIRECTORY);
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

// Each try loses only to a takeAll that removed the file in between. A taker that runs in a
// tight loop can win several times in a row, so allow many tries before giving up.
constexpr int lockAttempts = 1000;

} // namespace

FileError::FileError(const std::filesystem::path& path, std::string_view action, int errorNumber)
    : std::runtime_error("Could not " + std::string(action) + " " + path.string() + ": " +
                         std::generic_category().message(errorNumber)),
      path_(path), errorNumber_(errorNumber) {}

void writeAtomically(const std::filesystem::path& path, std::string_view contents, mode_t mode,
                     Durability durability) {
    writeAtomicallyThrough(path, temporaryPathFor(path), contents, mode, durability);
}

namespace {

// Replaces the file at `path` with what `write` puts into the temporary file.
void replaceThrough(const std::filesystem::path& path, const std::filesystem::path& temporaryPath,
                    mode_t mode, Durability durability,
                    const std::function<bool(const FileDescriptor&)>& write) {
    // O_EXCL and O_NOFOLLOW: never write through a file or symlink planted at that name.
    auto file = FileDescriptor::open(temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (!file) {
        throw FileError(path, "create a temporary file next to", errno);
    }
    TemporaryFile temporary(temporaryPath);
    if (!write(file)) {
        throw FileError(path, "write", errno);
    }
    const bool synced = durability == Durability::unsynced || ::fsync(file.get()) == 0;
    if (!synced || file.close() != 0) {
        throw FileError(path, "flush", errno);
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        throw FileError(path, "replace", errno);
    }
    temporary.keep();
    if (durability == Durability::synced) {
        syncDirectoryOf(path);
    }
}

// Copies the first `count` bytes of `from` to the position of `to`: in the kernel where the
// file system can, else through a small buffer. False with errno set when `from` is shorter.
bool copyStart(const FileDescriptor& from, std::uint64_t count, const FileDescriptor& to) {
    loff_t offset = 0;
    const auto left = [&] {
        return static_cast<std::size_t>(count - static_cast<std::uint64_t>(offset));
    };
    while (static_cast<std::uint64_t>(offset) < count) {
        const ssize_t copied = ::copy_file_range(from.get(), &offset, to.get(), nullptr, left(), 0);
        if (copied > 0 || (copied < 0 && errno == EINTR)) {
            continue;
        }
        if (copied == 0) {
            errno = EIO;
            return false;
        }
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) {
            return false;
        }
        break;
    }
    constexpr std::size_t chunk = 64 * 1024;
    while (static_cast<std::uint64_t>(offset) < count) {
        const auto bytes = from.readAt(static_cast<std::uint64_t>(offset), std::min(chunk, left()));
        if (!bytes || bytes->empty()) {
            errno = bytes ? EIO : errno;
            return false;
        }
        if (!to.writeAll(*bytes)) {
            return false;
        }
        offset += static_cast<loff_t>(bytes->size());
    }
    return true;
}

} // namespace

void writeAtomicallyThrough(const std::filesystem::path& path,
                            const std::filesystem::path& temporaryPath, std::string_view contents,
                            mode_t mode, Durability durability) {
    replaceThrough(path, temporaryPath, mode, durability,
                   [&](const FileDescriptor& file) { return file.writeAll(contents); });
}

void writeAtomicallyAfter(const std::filesystem::path& path, const FileDescriptor& kept,
                          std::uint64_t keptSize, std::string_view contents, mode_t mode,
                          Durability durability) {
    replaceThrough(path, temporaryPathFor(path), mode, durability, [&](const FileDescriptor& file) {
        return copyStart(kept, keptSize, file) && file.writeAll(contents);
    });
}

bool appendLine(const std::filesystem::path& path, std::string_view line, mode_t mode) {
    // One write per line is what keeps concurrent appends from interleaving.
    std::string record;
    record.reserve(line.size() + 1);
    record.append(line);
    record += '\n';
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        auto file = FileDescriptor::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, mode);
        if (!file) {
            return false;
        }
        // Shared: appenders only exclude takeAll, not each other.
        if (lockWhileStillAt(file, path, LOCK_SH)) {
            return file.writeAll(record) && file.close() == 0;
        }
    }
    return false;
}

bool readAll(const FileDescriptor& file, std::string& contents) {
    // Read straight into the string: room it already has is reused without being cleared
    // first, and asking for one byte more than the file holds ends most reads in one.
    const auto status = file.status();
    const std::size_t wanted = status ? static_cast<std::size_t>(status->size) + 1 : 0;
    if (contents.size() < wanted) {
        contents.resize(wanted);
    }
    std::size_t used = 0;
    for (;;) {
        if (used == contents.size()) {
            contents.resize(used + 64 * 1024); // the file grew since it was measured
        }
        const ssize_t count = ::read(file.get(), contents.data() + used, contents.size() - used);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            contents.resize(count == 0 ? used : 0);
            return count == 0;
        }
        used += static_cast<std::size_t>(count);
    }
}

std::optional<std::string> readAll(const FileDescriptor& file) {
    std::string contents;
    if (!readAll(file, contents)) {
        return std::nullopt;
    }
    return contents;
}

std::optional<std::string> readAll(const std::filesystem::path& path) {
    const auto file = FileDescriptor::open(path, O_RDONLY);
    if (!file) {
        return std::nullopt;
    }
    return readAll(file);
}

std::optional<std::string> takeAll(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        const auto file = FileDescriptor::open(path, O_RDONLY | O_NOFOLLOW);
        if (!file) {
            return std::nullopt;
        }
        if (!lockWhileStillAt(file, path, LOCK_EX)) {
            continue; // another taker removed it first; look again
        }
        // Under the exclusive lock no append is half done, and any that waits will see the
        // name gone and start a new file.
        auto contents = readAll(file);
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
