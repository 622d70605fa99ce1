#include "Storage/JSONLines.h"

#include "Platform/Uuid.h"

#include <fcntl.h>
#include <unistd.h>

namespace larkvale::JSONLines {

namespace {

constexpr char lineFeed = '\n';
// Fixed for rewrites, whatever chunk the backward readers use.
constexpr std::size_t rewriteBlockSize = 65536;

// Writes `line` after making sure the file's last line is complete.
void appendAfterLastLine(const FileDescriptor& file, std::string_view line) {
    const auto status = file.status();
    if (status && !isLineStart(file, status->size)) {
        std::string repaired;
        repaired.reserve(line.size() + 1);
        repaired += lineFeed;
        repaired += line;
        file.writeAll(repaired);
    } else if (!line.empty()) {
        file.writeAll(line);
    }
}

// Splits on line feeds, dropping empty pieces.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find(lineFeed), bytes.size());
        if (end > 0) {
            lines.emplace_back(bytes.substr(0, end));
        }
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return lines;
}

// The temporary file of a rewrite, removed on every way out unless it was renamed into place.
class RewriteOutput {
public:
    explicit RewriteOutput(std::filesystem::path path)
        : path_(std::move(path)),
          file_(FileDescriptor::open(path_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644)),
          created_(static_cast<bool>(file_)) {}
    ~RewriteOutput() {
        if (created_ && !renamed_) {
            ::unlink(path_.c_str());
        }
    }
    RewriteOutput(const RewriteOutput&) = delete;
    RewriteOutput& operator=(const RewriteOutput&) = delete;

    bool created() const { return created_; }

    bool write(std::string_view bytes) const { return file_.writeAll(bytes); }

    // Forced to disk before the rename: a power loss right after it must find the new
    // contents in place, not an empty log.
    bool finishAndRename(const std::filesystem::path& log) {
        if (::fsync(file_.get()) != 0 || file_.close() != 0) {
            return false;
        }
        renamed_ = ::rename(path_.c_str(), log.c_str()) == 0;
        return renamed_;
    }

private:
    std::filesystem::path path_;
    FileDescriptor file_;
    bool created_;
    bool renamed_ = false;
};

std::optional<std::filesystem::path> temporaryPathFor(const std::filesystem::path& log) {
    try {
        return log.parent_path() /
               (log.filename().string() + ".rewrite-" + Uuid::random().string());
    } catch (const std::runtime_error&) {
        return std::nullopt; // no randomness for a name that cannot be guessed
    }
}

} // namespace

void appendLine(std::string_view line, const std::filesystem::path& file) {
    // Read access too, to look at the last byte; the lock of the caller keeps it current.
    const auto descriptor = FileDescriptor::open(file, O_RDWR | O_APPEND | O_CREAT, 0644);
    if (descriptor) {
        appendAfterLastLine(descriptor, line);
    }
}

void repairTrailingNewline(const std::filesystem::path& file) {
    const auto descriptor = FileDescriptor::open(file, O_RDWR | O_APPEND);
    if (descriptor) {
        appendAfterLastLine(descriptor, {});
    }
}

bool isLineStart(const FileDescriptor& file, std::uint64_t offset) {
    if (offset == 0) {
        return true;
    }
    const auto before = file.readAt(offset - 1, 1);
    return before && before->size() == 1 && before->front() == lineFeed;
}

std::optional<Lines> linesBefore(std::uint64_t offset, const FileDescriptor& file,
                                 std::int64_t chunkSize) {
    if (offset == 0) {
        return std::nullopt;
    }
    // Bounded by the offset, so doubling always ends at a window from byte 0.
    std::uint64_t chunk = static_cast<std::uint64_t>(std::max<std::int64_t>(chunkSize, 1));
    for (;;) {
        const std::uint64_t windowStart = offset > chunk ? offset - chunk : 0;
        const auto window =
            file.readAt(windowStart, static_cast<std::size_t>(offset - windowStart));
        // A short window means the file is no longer what the offset was measured on.
        if (!window || window->size() != offset - windowStart) {
            return std::nullopt;
        }
        if (windowStart == 0) {
            return Lines{splitLines(*window), 0};
        }
        // The window's first bytes may finish a line that began before it; the last byte is
        // normally the line feed of the line just before the offset.
        const std::string_view body = std::string_view(*window).substr(0, window->size() - 1);
        const std::size_t lineFeedAt = body.find(lineFeed);
        if (lineFeedAt == std::string_view::npos) {
            chunk = chunk > offset / 2 ? offset : chunk * 2;
            continue;
        }
        return Lines{splitLines(std::string_view(*window).substr(lineFeedAt + 1)),
                     windowStart + lineFeedAt + 1};
    }
}

void eachLineBackwards(const std::filesystem::path& file, std::int64_t chunkSize,
                       const std::function<bool(std::string_view line)>& visit) {
    const auto reader = FileDescriptor::open(file, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return;
    }
    std::uint64_t offset = status->size;
    while (const auto chunk = linesBefore(offset, reader, chunkSize)) {
        for (auto line = chunk->lines.rbegin(); line != chunk->lines.rend(); ++line) {
            if (!visit(*line)) {
                return;
            }
        }
        offset = chunk->start;
    }
}

std::optional<std::uint64_t> rewrite(const std::filesystem::path& log, std::uint64_t cursor,
                                     const LineTransform& transformLine) {
    const auto reader = FileDescriptor::open(log, O_RDONLY);
    if (!reader) {
        return std::nullopt;
    }
    const auto temporaryPath = temporaryPathFor(log);
    if (!temporaryPath) {
        return std::nullopt;
    }
    RewriteOutput output(*temporaryPath);
    if (!output.created()) {
        return std::nullopt;
    }

    std::optional<std::uint64_t> newCursor;
    std::uint64_t inputOffset = 0; // where the next line starts in the old file
    std::uint64_t bytesWritten = 0;
    std::string pending;
    std::string buffered;

    const auto treatLine = [&](std::string_view line) {
        if (!newCursor && inputOffset >= cursor) {
            newCursor = bytesWritten;
        }
        if (line.empty()) {
            return;
        }
        if (const auto replacement = transformLine(line)) {
            buffered += *replacement;
            buffered += lineFeed;
            bytesWritten += replacement->size() + 1;
        }
    };

    for (;;) {
        const auto count = reader.readAppending(pending, rewriteBlockSize);
        if (!count) {
            return std::nullopt;
        }
        if (*count == 0) {
            break;
        }
        std::size_t position = 0;
        for (std::size_t end; (end = pending.find(lineFeed, position)) != std::string::npos;
             position = end + 1) {
            treatLine(std::string_view(pending).substr(position, end - position));
            inputOffset += end - position + 1;
        }
        pending.erase(0, position);
        if (buffered.size() >= rewriteBlockSize) {
            if (!output.write(buffered)) {
                return std::nullopt;
            }
            buffered.clear();
        }
    }
    // The file's end: a torn last line, or nothing but the cursor test.
    treatLine(pending);

    if (!output.write(buffered) || !output.finishAndRename(log)) {
        return std::nullopt;
    }
    return newCursor.value_or(bytesWritten);
}

} // namespace larkvale::JSONLines
