#include "Storage/JSONLines.h"

#include "Platform/Uuid.h"

#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace larkvale::JSONLines {

namespace {

constexpr char lineFeed = '\n';
// Fixed for rewrites, whatever chunk the backward readers use.
constexpr std::size_t rewriteBlockSize = 65536;
constexpr const char* rewriteInfix = ".rewrite-";
constexpr std::size_t uuidTextLength = 36;
// Bisection stops once the rest is this small: scanning it costs less than more probes.
constexpr std::uint64_t bisectionEnough = 16384;
// The first window a probe reads; longer lines are read again at twice the size.
constexpr std::size_t probeWindow = 4096;
// How much more a bounded read takes at a time while it looks for the end of a long line.
constexpr std::size_t longLineWindow = 65536;

// Writes `line` after making sure the file's last line is complete.
bool appendAfterLastLine(const FileDescriptor& file, std::string_view line) {
    const auto status = file.status();
    if (status && !isLineStart(file, status->size)) {
        std::string repaired;
        repaired.reserve(line.size() + 1);
        repaired += lineFeed;
        repaired += line;
        return file.writeAll(repaired);
    }
    return line.empty() || file.writeAll(line);
}

struct ProbedRow {
    std::uint64_t start = 0;
    // Just after the row's line feed.
    std::uint64_t end = 0;
    Date date;
};

// The first line that starts at or after `offset` and before `limit`, whole, with its start;
// absent when none does (or a read fails).
std::optional<std::pair<std::uint64_t, std::string>>
firstLineFrom(const FileDescriptor& file, std::uint64_t offset, std::uint64_t limit) {
    // Reading from the byte before the offset tells whether a line starts right at it.
    const std::uint64_t windowStart = offset == 0 ? 0 : offset - 1;
    for (std::size_t window = probeWindow;; window *= 2) {
        const auto bytes = file.readAt(windowStart, window);
        if (!bytes) {
            return std::nullopt;
        }
        const std::size_t start = offset == 0 ? 0 : bytes->find(lineFeed);
        if (start == std::string::npos) {
            if (bytes->size() < window || windowStart + bytes->size() >= limit) {
                return std::nullopt;
            }
            continue;
        }
        const std::size_t lineStart = offset == 0 ? 0 : start + 1;
        if (windowStart + lineStart >= limit) {
            return std::nullopt;
        }
        const std::size_t end = bytes->find(lineFeed, lineStart);
        if (end != std::string::npos) {
            return std::pair{windowStart + lineStart, bytes->substr(lineStart, end - lineStart)};
        }
        if (bytes->size() < window) {
            return std::nullopt; // the file's last line, still without its line feed
        }
    }
}

// The first line holding a dated row that starts at or after `offset` and before `limit`.
std::optional<ProbedRow> firstRowFrom(const FileDescriptor& file, std::uint64_t offset,
                                      std::uint64_t limit, const LineDate& dateOf) {
    while (offset < limit) {
        const auto line = firstLineFrom(file, offset, limit);
        if (!line) {
            return std::nullopt;
        }
        const std::uint64_t end = line->first + line->second.size() + 1;
        if (const auto date = dateOf(line->second)) {
            return ProbedRow{line->first, end, *date};
        }
        offset = end;
    }
    return std::nullopt;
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
               (log.filename().string() + rewriteInfix + Uuid::random().string());
    } catch (const std::runtime_error&) {
        return std::nullopt; // no randomness for a name that cannot be guessed
    }
}

} // namespace

bool appendLine(std::string_view line, const std::filesystem::path& file) {
    // Read access too, to look at the last byte; the lock of the caller keeps it current.
    const auto descriptor = FileDescriptor::open(file, O_RDWR | O_APPEND | O_CREAT, 0644);
    return descriptor && appendAfterLastLine(descriptor, line);
}

void repairTrailingNewline(const std::filesystem::path& file) {
    const auto descriptor = FileDescriptor::open(file, O_RDWR | O_APPEND);
    if (descriptor) {
        appendAfterLastLine(descriptor, {});
    }
}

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

std::uint64_t lineStartBefore(const FileDescriptor& file, std::uint64_t size, Date date,
                              const LineDate& dateOf) {
    // Invariant: every row starting before `low` is dated before `date`; every row starting
    // at or after `high` is dated at or after it.
    std::uint64_t low = 0;
    std::uint64_t high = size;
    while (low < high && high - low > bisectionEnough) {
        const std::uint64_t middle = low + (high - low) / 2;
        const auto probe = firstRowFrom(file, middle, high, dateOf);
        if (!probe) {
            high = middle; // nothing readable starts between the middle and `high`
        } else if (probe->date < date) {
            low = probe->end;
        } else {
            high = probe->start;
        }
    }
    return low;
}

void eachLineFrom(const FileDescriptor& file, std::uint64_t offset, std::int64_t chunkSize,
                  const std::function<bool(std::string_view line)>& visit) {
    const auto block = static_cast<std::size_t>(std::max<std::int64_t>(chunkSize, 1));
    std::string pending;
    for (;;) {
        const std::size_t kept = pending.size();
        const auto read = file.readAt(offset, block);
        if (!read) {
            return;
        }
        if (read->empty()) {
            // The end: a last line without its line feed is a line too.
            if (!pending.empty()) {
                visit(pending);
            }
            return;
        }
        offset += read->size();
        pending += *read;
        std::size_t position = 0;
        // Line feeds of the bytes kept from the last block were looked for already.
        for (std::size_t end = pending.find(lineFeed, kept); end != std::string::npos;
             end = pending.find(lineFeed, position)) {
            if (end > position &&
                !visit(std::string_view(pending).substr(position, end - position))) {
                return;
            }
            position = end + 1;
        }
        pending.erase(0, position);
    }
}

std::optional<std::uint64_t> endOfLastLine(const FileDescriptor& file, std::uint64_t size,
                                           std::int64_t chunkSize) {
    const auto chunk = static_cast<std::uint64_t>(std::max<std::int64_t>(chunkSize, 1));
    for (std::uint64_t end = size; end > 0;) {
        const std::uint64_t start = end > chunk ? end - chunk : 0;
        const auto window = file.readAt(start, static_cast<std::size_t>(end - start));
        if (!window || window->size() != end - start) {
            return std::nullopt;
        }
        if (const auto lineFeedAt = window->rfind(lineFeed); lineFeedAt != std::string::npos) {
            return start + lineFeedAt + 1;
        }
        end = start;
    }
    return 0;
}

std::optional<std::string> wholeLinesFrom(const FileDescriptor& file, std::uint64_t offset,
                                          std::uint64_t size, std::size_t maxBytes) {
    if (offset >= size) {
        return std::string();
    }
    const std::uint64_t remaining = size - offset;
    if (remaining <= maxBytes) {
        return file.readAt(offset, static_cast<std::size_t>(remaining));
    }
    auto bytes = file.readAt(offset, maxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    if (const auto lastFeed = bytes->rfind(lineFeed); lastFeed != std::string::npos) {
        bytes->resize(lastFeed + 1);
        return bytes;
    }
    // One line longer than the cap: read on to its end, so that the caller still moves on.
    const std::size_t window = std::max(maxBytes, longLineWindow);
    while (offset + bytes->size() < size) {
        const std::size_t searched = bytes->size();
        const auto more = file.readAt(
            offset + searched,
            static_cast<std::size_t>(std::min<std::uint64_t>(window, size - offset - searched)));
        if (!more || more->empty()) {
            return more ? bytes : std::nullopt;
        }
        *bytes += *more;
        if (const auto feed = bytes->find(lineFeed, searched); feed != std::string::npos) {
            bytes->resize(feed + 1);
            return bytes;
        }
    }
    return bytes;
}

void removeRewriteLeftovers(const std::filesystem::path& log) {
    const std::string prefix = log.filename().string() + rewriteInfix;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(log.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() == prefix.size() + uuidTextLength && name.starts_with(prefix)) {
            // unlink never follows a symlink; a name like this is ours alone.
            ::unlink(entry->path().c_str());
        }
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
