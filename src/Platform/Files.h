#pragma once

#include "Platform/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

/// Whole-file replacement and line appends on the local file system.
namespace larkvale::Files {

/// A file operation the caller must react to failed; the message names the file and the
/// system's reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, std::string_view action, int errorNumber);

    const std::filesystem::path& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }

private:
    std::filesystem::path path_;
    int errorNumber_;
};

/// Whether a replaced file is forced to stable storage before writeAtomically returns.
/// Files that can be made again from others (derived day files) skip the wait.
enum class Durability { synced, unsynced };

/// Replaces the file at `path` with `contents` so that a crash or failure leaves either the
/// old file or the new one, never a mix. The new file gets `mode` (less the umask).
/// Throws FileError: a failed write leaves the old file untouched and no temporary behind;
/// a failure to sync the directory after the rename means the new contents are in place
/// but may not yet survive a power loss.
void writeAtomically(const std::filesystem::path& path, std::string_view contents,
                     mode_t mode = 0644, Durability durability = Durability::synced);

/// writeAtomically through a caller-chosen temporary path, which must not exist yet
/// (nothing already there, a symlink included, is ever opened or removed).
/// writeAtomically picks an unguessable one; tests pick their own.
void writeAtomicallyThrough(const std::filesystem::path& path,
                            const std::filesystem::path& temporaryPath, std::string_view contents,
                            mode_t mode = 0644, Durability durability = Durability::synced);

/// writeAtomically of the first `keptSize` bytes of the open file `kept` followed by
/// `contents`. The kept bytes are copied by the kernel where the file system can, never held
/// by the caller: a large file that changes only towards its end is replaced without keeping
/// its text. A `kept` shorter than `keptSize` fails the write.
void writeAtomicallyAfter(const std::filesystem::path& path, const FileDescriptor& kept,
                          std::uint64_t keptSize, std::string_view contents, mode_t mode = 0644,
                          Durability durability = Durability::synced);

/// Appends `line` and a newline, creating the file with `mode` if needed. Lines appended
/// at the same time by several threads or processes do not interleave. Best effort:
/// false on failure, never throws. Refuses a symlink at `path`.
bool appendLine(const std::filesystem::path& path, std::string_view line, mode_t mode = 0644);

/// The whole file, or nullopt when it is missing or unreadable.
std::optional<std::string> readAll(const std::filesystem::path& path);
/// The rest of the open file, or nullopt when it cannot be read.
std::optional<std::string> readAll(const FileDescriptor& file);
/// The same into `contents`, whose room is reused (many files read one after another
/// then take no fresh memory each); false when it cannot be read.
bool readAll(const FileDescriptor& file, std::string& contents);

/// Reads the whole file and removes it, for a queue of lines that appendLine fills: a line
/// appended meanwhile, from any thread or process, is either in what comes back or in a
/// new file at `path`, never lost. Nullopt when the file is missing or unreadable (it then
/// stays). Refuses a symlink at `path`.
std::optional<std::string> takeAll(const std::filesystem::path& path);

/// Creates the directory and any missing parents with `mode` (less the umask). True when
/// the directory exists afterwards; never throws.
bool createDirectories(const std::filesystem::path& path, mode_t mode = 0700);

} // namespace larkvale::Files
