#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace larkvale {

/// What fstat tells about an open file.
struct FileStatus {
    std::uint64_t size = 0;
    /// The inode number: a file that replaced another at the same path has another one.
    std::uint64_t identifier = 0;

    bool operator==(const FileStatus&) const = default;
};

/// Owns one open file descriptor; closes it when it goes away. Every operation is best
/// effort and reports failure through its result with errno set, never by throwing.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    /// open(2) with O_CLOEXEC added, so that child processes never inherit the file.
    static FileDescriptor open(const std::filesystem::path& path, int flags, mode_t mode = 0);

    explicit operator bool() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    /// Closing can report a deferred write error (NFS, quotas), so writers check it. Never
    /// retried: on Linux the descriptor is gone even when close fails with EINTR.
    int close();

    /// Writes all of `bytes`, resuming after partial writes and signals.
    bool writeAll(std::string_view bytes) const;

    /// Up to `count` bytes from `offset` (fewer only where the file ends), without moving the
    /// file position; nullopt when the read fails.
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t count) const;

    /// Appends the next up to `count` bytes at the file position to `buffer`; how many were
    /// read (0 at the end), or nullopt when the read fails.
    std::optional<std::size_t> readAppending(std::string& buffer, std::size_t count) const;

    std::optional<FileStatus> status() const;

private:
    int descriptor_ = -1;
};

} // namespace larkvale
