#pragma once

#include "Platform/FileDescriptor.h"
#include "Storage/JSONLines.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace larkvale {

/// Rewrites one log through a line transform into a temporary file next to it ("<log's
/// name>.rewrite-<UUID>", created exclusively, never through a symlink), renamed over the
/// log when complete. Built to be fed in steps, so that the log's lock is held only at the
/// end: the bulk of the log is fed without it, then, under it, the lines appended meanwhile,
/// and the rename.
///
/// Empty lines are dropped; a torn last line is passed to the transform and, when kept, gets
/// its line feed. Lines are compared as they go: until one changes, nothing is written, and a
/// rewrite that changes nothing never creates a file at all.
class LogRewriter {
public:
    /// Told of each line of the new file: where it starts and its bytes (no line feed).
    using OutputLine = std::function<void(std::uint64_t start, std::string_view line)>;

    LogRewriter(std::filesystem::path log, JSONLines::LineTransform transformLine,
                OutputLine noteOutput = {});
    /// Removes the temporary file unless it replaced the log.
    ~LogRewriter();
    LogRewriter(const LogRewriter&) = delete;
    LogRewriter& operator=(const LogRewriter&) = delete;

    /// Treats the old log's bytes from where the last call stopped up to `to`, read through
    /// `reader`; a line is split at line feeds across calls. False when a read or a write
    /// fails (the rewrite is then over).
    bool feed(const FileDescriptor& reader, std::uint64_t to);

    /// The old log ends where the feeding stopped: a last line without its line feed is
    /// treated too.
    bool finishInput(const FileDescriptor& reader);

    /// Whether the new file differs from the old one.
    bool changed() const;

    /// Forces what was written so far to disk, before the log's lock is taken, so that the
    /// final step has little left to force. False when that failed.
    bool flush();

    /// Where the upload cursor at `cursor` of the old file stands in the new one: at the first
    /// line that started at or after it, or at the end of the new file when none did. Lines
    /// dropped or re-encoded before the cursor thus move it by exactly the change in their
    /// length.
    std::uint64_t carriedCursor(std::uint64_t cursor) const;

    /// Writes the rest and renames the new file over the log; its identity, or absent on any
    /// failure (the log is then untouched and no temporary file remains). What was written
    /// before the last `flush` is on disk (everything, when there was none); what came
    /// after is left to the system, as appends are.
    std::optional<FileStatus> replaceLog();

    /// The new file opened for reading, and its identity (which the rename keeps); absent
    /// before the first change or on failure.
    std::optional<std::pair<FileDescriptor, FileStatus>> output() const;

    /// The size of the new file.
    std::uint64_t outputSize() const { return bytesWritten_; }

    /// How much of the old file has been fed.
    std::uint64_t bytesFed() const { return bytesFed_; }

    /// The whole rewrite at once on a log nobody appends to: the cursor's new value, the
    /// same cursor when nothing changed (the log is then left alone), absent on failure.
    static std::optional<std::uint64_t> rewrite(const std::filesystem::path& log,
                                                std::uint64_t cursor,
                                                const JSONLines::LineTransform& transformLine);

private:
    class Output;
    enum class LineKind { none, same, dropped, changed };
    // Where a stretch of old lines went: each line from `oldStart` on moves by the same
    // amount, or, for dropped lines, all of them land on `newStart`.
    struct Move {
        std::uint64_t oldStart = 0;
        std::uint64_t newStart = 0;
        bool dropped = false;
    };

    bool treatLine(const FileDescriptor& reader, std::string_view line, bool complete);
    bool startOutput(const FileDescriptor& reader);
    bool skipDamagedLine(const FileDescriptor& reader);
    bool writeBuffered();

    std::filesystem::path log_;
    JSONLines::LineTransform transformLine_;
    OutputLine noteOutput_;
    std::unique_ptr<Output> output_;
    bool failed_ = false;
    bool flushed_ = false;
    bool skipping_ = false; // inside a line longer than any row

    std::uint64_t inputOffset_ = 0; // where the next line starts in the old file
    std::uint64_t bytesFed_ = 0;
    std::uint64_t bytesWritten_ = 0;
    std::string pending_;
    std::string buffered_;
    std::vector<Move> moves_;
    LineKind lastKind_ = LineKind::none;
};

} // namespace larkvale
