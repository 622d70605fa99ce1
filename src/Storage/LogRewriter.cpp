#include "Storage/LogRewriter.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace larkvale {

namespace {

constexpr char lineFeed = '\n';
// The old file is read, and the new one written, in blocks of this size.
constexpr std::size_t blockSize = 65536;

} // namespace

// The temporary file, removed on every way out unless it was renamed into place.
class LogRewriter::Output {
public:
    explicit Output(std::filesystem::path path)
        : path_(std::move(path)),
          file_(FileDescriptor::open(path_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644)),
          created_(static_cast<bool>(file_)) {}
    ~Output() {
        if (created_ && !renamed_) {
            ::unlink(path_.c_str());
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool created() const { return created_; }

    const std::filesystem::path& path() const { return path_; }

    bool write(std::string_view bytes) {
        unsynced_ = unsynced_ || !bytes.empty();
        if (!file_.writeAll(bytes)) {
            return false;
        }
        written_ += bytes.size();
        writeBackEarly();
        return true;
    }

    bool sync() {
        if (unsynced_ && ::fdatasync(file_.get()) != 0) {
            return false;
        }
        unsynced_ = false;
        return true;
    }

    // The bulk was forced to disk before (`flush`), so that a power loss right after the
    // rename finds the new contents in place, not an empty log. The few lines carried over
    // since are left to the system, as every append is: a sync here would hold the log's
    // lock for as long as the disk takes.
    std::optional<FileStatus> finishAndRename(const std::filesystem::path& log) {
        const auto status = file_.status();
        if (!status || file_.close() != 0) {
            return std::nullopt;
        }
        renamed_ = ::rename(path_.c_str(), log.c_str()) == 0;
        return renamed_ ? status : std::nullopt;
    }

private:
    // A rewrite writes hundreds of megabytes in seconds. Left to pile up as dirty pages, they
    // make the kernel stall every other writer (an append) and the final sync long; so each
    // stretch is sent to the disk as soon as it is complete, and the one before it waited
    // for, keeping little unwritten at any time.
    void writeBackEarly() {
        while (written_ - started_ >= writeBackStretch) {
            ::sync_file_range(file_.get(), static_cast<off_t>(started_),
                              static_cast<off_t>(writeBackStretch), SYNC_FILE_RANGE_WRITE);
            if (started_ >= writeBackStretch) {
                ::sync_file_range(file_.get(), static_cast<off_t>(started_ - writeBackStretch),
                                  static_cast<off_t>(writeBackStretch),
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                      SYNC_FILE_RANGE_WAIT_AFTER);
            }
            started_ += writeBackStretch;
        }
    }

    static constexpr std::uint64_t writeBackStretch = std::uint64_t{8} << 20;

    std::filesystem::path path_;
    FileDescriptor file_;
    bool created_;
    bool renamed_ = false;
    bool unsynced_ = false;
    std::uint64_t written_ = 0;
    // Where the next stretch to send to the disk begins.
    std::uint64_t started_ = 0;
};

LogRewriter::LogRewriter(std::filesystem::path log, JSONLines::LineTransform transformLine,
                         OutputLine noteOutput)
    : log_(std::move(log)), transformLine_(std::move(transformLine)),
      noteOutput_(std::move(noteOutput)) {}

LogRewriter::~LogRewriter() = default;

bool LogRewriter::feed(const FileDescriptor& reader, std::uint64_t to) {
    while (!failed_ && bytesFed_ < to) {
        std::size_t kept = pending_.size();
        const auto block = reader.readAt(
            bytesFed_,
            static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, to - bytesFed_)));
        if (!block || block->empty()) {
            failed_ = true; // the file is shorter than it was measured
            break;
        }
        bytesFed_ += block->size();
        pending_ += *block;
        if (skipping_) {
            const std::size_t end = pending_.find(lineFeed);
            const std::size_t passed = end == std::string::npos ? pending_.size() : end + 1;
            inputOffset_ += passed;
            pending_.erase(0, passed);
            skipping_ = end == std::string::npos;
            kept = 0;
        }
        std::size_t position = 0;
        for (std::size_t end = pending_.find(lineFeed, kept); end != std::string::npos;
             end = pending_.find(lineFeed, position)) {
            if (!treatLine(reader, std::string_view(pending_).substr(position, end - position),
                           true)) {
                return false;
            }
            position = end + 1;
        }
        pending_.erase(0, position);
        if (pending_.size() > JSONLines::maximumLineLength && !skipDamagedLine(reader)) {
            return false;
        }
        if (buffered_.size() >= blockSize && !writeBuffered()) {
            return false;
        }
    }
    return !failed_;
}

bool LogRewriter::skipDamagedLine(const FileDescriptor& reader) {
    // Longer than any row: dropped like any line that does not decode, without holding it.
    if (!output_ && !startOutput(reader)) {
        return false;
    }
    if (lastKind_ != LineKind::dropped) {
        moves_.push_back({inputOffset_, bytesWritten_, true});
    }
    lastKind_ = LineKind::dropped;
    inputOffset_ += pending_.size();
    pending_.clear();
    skipping_ = true;
    return true;
}

bool LogRewriter::finishInput(const FileDescriptor& reader) {
    if (failed_) {
        return false;
    }
    if (skipping_) {
        skipping_ = false;
        return true; // a damaged last line, dropped already
    }
    // A torn last line, or nothing but the cursor's place at the very end.
    if (!pending_.empty()) {
        const std::string last = std::move(pending_);
        pending_.clear();
        return treatLine(reader, last, false);
    }
    return true;
}

bool LogRewriter::treatLine(const FileDescriptor& reader, std::string_view line, bool complete) {
    const std::uint64_t start = inputOffset_;
    inputOffset_ += line.size() + (complete ? 1 : 0);
    std::optional<std::string> replacement;
    if (!line.empty()) {
        replacement = transformLine_(line);
    }
    const LineKind kind = !replacement                       ? LineKind::dropped
                          : complete && *replacement == line ? LineKind::same
                                                             : LineKind::changed;
    if (kind != LineKind::same && !output_ && !startOutput(reader)) {
        return false;
    }
    if (kind != lastKind_ || kind == LineKind::changed) {
        moves_.push_back({start, bytesWritten_, kind == LineKind::dropped});
    }
    lastKind_ = kind;
    if (kind == LineKind::dropped) {
        return true;
    }
    const std::string_view written = kind == LineKind::same ? line : *replacement;
    if (noteOutput_) {
        noteOutput_(bytesWritten_, written);
    }
    if (output_) {
        buffered_ += written;
        buffered_ += lineFeed;
    }
    bytesWritten_ += written.size() + 1;
    return true;
}

bool LogRewriter::startOutput(const FileDescriptor& reader) {
    const auto path = JSONLines::rewriteTemporaryPath(log_);
    if (!path) {
        failed_ = true;
        return false;
    }
    output_ = std::make_unique<Output>(*path);
    if (!output_->created()) {
        failed_ = true;
        return false;
    }
    // Every line so far stays as it was: copy their bytes over as they are.
    for (std::uint64_t copied = 0; copied < bytesWritten_;) {
        const auto block =
            reader.readAt(copied, static_cast<std::size_t>(std::min<std::uint64_t>(
                                      std::uint64_t{1} << 20, bytesWritten_ - copied)));
        if (!block || block->empty() || !output_->write(*block)) {
            failed_ = true;
            return false;
        }
        copied += block->size();
    }
    return true;
}

bool LogRewriter::writeBuffered() {
    if (output_ && !buffered_.empty()) {
        if (!output_->write(buffered_)) {
            failed_ = true;
            return false;
        }
        buffered_.clear();
    }
    return true;
}

bool LogRewriter::changed() const {
    return output_ != nullptr;
}

bool LogRewriter::flush() {
    flushed_ = true;
    if (!writeBuffered()) {
        return false;
    }
    if (output_ && !output_->sync()) {
        failed_ = true;
    }
    return !failed_;
}

std::uint64_t LogRewriter::carriedCursor(std::uint64_t cursor) const {
    if (cursor >= inputOffset_) {
        return bytesWritten_;
    }
    const auto after = std::upper_bound(
        moves_.begin(), moves_.end(), cursor,
        [](std::uint64_t offset, const Move& move) { return offset < move.oldStart; });
    if (after == moves_.begin()) {
        return cursor; // before any line: cannot happen for a cursor at a line start
    }
    const Move& move = *std::prev(after);
    return move.dropped ? move.newStart : move.newStart + (cursor - move.oldStart);
}

std::optional<std::pair<FileDescriptor, FileStatus>> LogRewriter::output() const {
    if (!output_ || failed_) {
        return std::nullopt;
    }
    auto reader = FileDescriptor::open(output_->path(), O_RDONLY | O_NOFOLLOW);
    auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return std::nullopt;
    }
    return std::pair{std::move(reader), *status};
}

std::optional<FileStatus> LogRewriter::replaceLog() {
    if (failed_ || !output_ || (!flushed_ && !flush()) || !writeBuffered()) {
        return std::nullopt;
    }
    auto status = output_->finishAndRename(log_);
    if (!status) {
        failed_ = true;
    }
    return status;
}

std::optional<std::uint64_t> LogRewriter::rewrite(const std::filesystem::path& log,
                                                  std::uint64_t cursor,
                                                  const JSONLines::LineTransform& transformLine) {
    const auto reader = JSONLines::openLog(log, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return std::nullopt;
    }
    LogRewriter rewriter(log, transformLine);
    if (!rewriter.feed(reader, status->size) || !rewriter.finishInput(reader)) {
        return std::nullopt;
    }
    const std::uint64_t carried = rewriter.carriedCursor(cursor);
    if (!rewriter.changed()) {
        return carried;
    }
    return rewriter.replaceLog() ? std::optional(carried) : std::nullopt;
}

} // namespace larkvale
