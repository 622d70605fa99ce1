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

    bool write(std::string_view bytes) {
        unsynced_ = unsynced_ || !bytes.empty();
        return file_.writeAll(bytes);
    }

    bool sync() {
        if (unsynced_ && ::fdatasync(file_.get()) != 0) {
            return false;
        }
        unsynced_ = false;
        return true;
    }

    // Forced to disk before the rename: a power loss right after it must find the new
    // contents in place, not an empty log.
    std::optional<FileStatus> finishAndRename(const std::filesystem::path& log) {
        const auto status = file_.status();
        if (!status || !sync() || file_.close() != 0) {
            return std::nullopt;
        }
        renamed_ = ::rename(path_.c_str(), log.c_str()) == 0;
        return renamed_ ? status : std::nullopt;
    }

private:
    std::filesystem::path path_;
    FileDescriptor file_;
    bool created_;
    bool renamed_ = false;
    bool unsynced_ = false;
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

std::optional<FileStatus> LogRewriter::replaceLog() {
    if (failed_ || !output_ || !writeBuffered()) {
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
