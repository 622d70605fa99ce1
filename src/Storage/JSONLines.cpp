#include "Storage/JSONLines.h"

#include "Platform/Iso8601.h"
#include "Platform/Uuid.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace larkvale::JSONLines {

namespace {

constexpr char lineFeed = '\n';
constexpr const char* rewriteInfix = ".rewrite-";
constexpr std::size_t uuidTextLength = 36;
// Bisection stops once the rest is this small: scanning it costs less than more probes.
constexpr std::uint64_t bisectionEnough = 16384;
// The first window a probe reads; longer lines are read again at twice the size.
constexpr std::size_t probeWindow = 4096;
// How much a search for a line feed reads at a time; nothing it passes is kept.
constexpr std::size_t searchBlock = 65536;

// Writes `line` after making sure the file's last line is complete; where it went.
std::optional<AppendedLine> appendAfterLastLine(const FileDescriptor& file, std::string_view line) {
    const auto status = file.status();
    if (!status) {
        return std::nullopt;
    }
    std::uint64_t start = status->size;
    bool written = true;
    if (!isLineStart(file, status->size)) {
        std::string repaired;
        repaired.reserve(line.size() + 1);
        repaired += lineFeed;
        repaired += line;
        written = file.writeAll(repaired);
        ++start;
    } else if (!line.empty()) {
        written = file.writeAll(line);
    }
    if (!written) {
        return std::nullopt;
    }
    return AppendedLine{start, start + line.size()};
}

// The offset of the first line feed at or after `from`, read a block at a time; absent at
// the end of the file or when a read fails.
std::optional<std::uint64_t> nextLineFeed(const FileDescriptor& file, std::uint64_t from) {
    for (;;) {
        const auto block = file.readAt(from, searchBlock);
        if (!block || block->empty()) {
            return std::nullopt;
        }
        if (const auto at = block->find(lineFeed); at != std::string::npos) {
            return from + at;
        }
        from += block->size();
    }
}

// The offset of the last line feed before `before`, read a block at a time; absent when
// there is none (or a read fails).
std::optional<std::uint64_t> previousLineFeed(const FileDescriptor& file, std::uint64_t before) {
    while (before > 0) {
        const std::uint64_t start = before > searchBlock ? before - searchBlock : 0;
        const auto block = file.readAt(start, static_cast<std::size_t>(before - start));
        if (!block || block->size() != before - start) {
            return std::nullopt;
        }
        if (const auto at = block->rfind(lineFeed); at != std::string::npos) {
            return start + at;
        }
        before = start;
    }
    return std::nullopt;
}

struct ProbedLine {
    std::uint64_t start = 0;
    // Just after the line's line feed.
    std::uint64_t end = 0;
    // Empty for a damaged line.
    std::string bytes;
};

struct ProbedRow {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    Date date;
};

// The first whole line that starts at or after `offset` and before `limit`; absent when
// none does (or a read fails). A line longer than any row comes back without its bytes.
std::optional<ProbedLine> firstLineFrom(const FileDescriptor& file, std::uint64_t offset,
                                        std::uint64_t limit) {
    std::uint64_t start = 0;
    if (offset > 0) {
        // A line starts at the offset when the byte before it is a line feed.
        const auto before = nextLineFeed(file, offset - 1);
        if (!before) {
            return std::nullopt;
        }
        start = *before + 1;
    }
    if (start >= limit) {
        return std::nullopt;
    }
    for (std::size_t window = probeWindow;; window *= 2) {
        const std::size_t wanted = std::min(window, maximumLineLength + 1);
        const auto bytes = file.readAt(start, wanted);
        if (!bytes) {
            return std::nullopt;
        }
        if (const auto end = bytes->find(lineFeed); end != std::string::npos) {
            return ProbedLine{start, start + end + 1, bytes->substr(0, end)};
        }
        if (bytes->size() < wanted) {
            return std::nullopt; // the file's last line, still without its line feed
        }
        if (wanted > maximumLineLength) {
            const auto end = nextLineFeed(file, start + wanted);
            if (!end) {
                return std::nullopt;
            }
            return ProbedLine{start, *end + 1, {}};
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
        if (!line->bytes.empty()) {
            if (const auto date = dateOf(line->bytes)) {
                return ProbedRow{line->start, line->end, *date};
            }
        }
        offset = line->end;
    }
    return std::nullopt;
}

} // namespace

FileDescriptor openLog(const std::filesystem::path& file, int flags, mode_t mode) {
    // O_NONBLOCK makes opening a FIFO return at once; on a regular file it changes nothing.
    auto descriptor = FileDescriptor::open(file, flags | O_NOFOLLOW | O_NONBLOCK, mode);
    if (!descriptor) {
        return descriptor;
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        const int error = errno;
        descriptor.close();
        errno = error;
        return FileDescriptor();
    }
    if (!S_ISREG(status.st_mode)) {
        descriptor.close();
        errno = EINVAL;
        return FileDescriptor();
    }
    return descriptor;
}

std::optional<AppendedLine> appendLine(const FileDescriptor& log, std::string_view line) {
    return appendAfterLastLine(log, line);
}

bool appendLine(std::string_view line, const std::filesystem::path& file) {
    // Read access too, to look at the last byte; the lock of the caller keeps it current.
    const auto descriptor = openLog(file, O_RDWR | O_APPEND | O_CREAT, 0644);
    return descriptor && appendAfterLastLine(descriptor, line);
}

void repairTrailingNewline(const std::filesystem::path& file) {
    const auto descriptor = openLog(file, O_RDWR | O_APPEND);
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

namespace {

// The lines of `bytes` read from `start`, with where each begins.
Lines linesFrom(std::string_view bytes, std::uint64_t start) {
    Lines result{{}, start, {}};
    for (std::size_t position = 0; position < bytes.size();) {
        const std::size_t end = std::min(bytes.find(lineFeed, position), bytes.size());
        if (end > position) {
            result.lines.emplace_back(bytes.substr(position, end - position));
            result.starts.push_back(start + position);
        }
        position = end + 1;
    }
    return result;
}

} // namespace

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
            if (window->size() > maximumLineLength + 1 &&
                window->find(lineFeed) == window->size() - 1) {
                return Lines{{}, 0, {}}; // one damaged line from the file's start
            }
            return linesFrom(*window, 0);
        }
        // The window's first bytes may finish a line that began before it; the last byte is
        // normally the line feed of the line just before the offset.
        const std::string_view body = std::string_view(*window).substr(0, window->size() - 1);
        const std::size_t lineFeedAt = body.find(lineFeed);
        if (lineFeedAt == std::string_view::npos) {
            if (body.size() > maximumLineLength) {
                // No row is that long: pass over the line without reading it whole.
                const auto before = previousLineFeed(file, windowStart);
                return Lines{{}, before ? *before + 1 : 0, {}};
            }
            chunk = chunk > offset / 2 ? offset : chunk * 2;
            continue;
        }
        return linesFrom(std::string_view(*window).substr(lineFeedAt + 1),
                         windowStart + lineFeedAt + 1);
    }
}

namespace {

// Reads a JSON line's top-level members without decoding them: enough to find one member's
// text the way the decoder would. Every step is false on anything it cannot be sure of.
class TopLevelMembers {
public:
    explicit TopLevelMembers(std::string_view line) : text_(line) {}

    bool begin() {
        skipBlanks();
        return take('{');
    }

    // The next member's key (nothing after the last one); false when the line is malformed
    // or the key has an escape, which only decoding can compare.
    bool nextKey(std::optional<std::string_view>& key) {
        skipBlanks();
        if (take('}')) {
            key.reset();
            return true;
        }
        if (!first_ && !take(',')) {
            return false;
        }
        first_ = false;
        skipBlanks();
        bool escaped = false;
        std::string_view read;
        if (!string(read, escaped) || escaped) {
            return false;
        }
        skipBlanks();
        if (!take(':')) {
            return false;
        }
        key = read;
        return true;
    }

    // A text value without escapes, or nothing for any other value (passed over).
    bool value(std::optional<std::string_view>& text) {
        skipBlanks();
        text.reset();
        if (at_ < text_.size() && text_[at_] == '"') {
            bool escaped = false;
            std::string_view read;
            if (!string(read, escaped)) {
                return false;
            }
            if (!escaped) {
                text = read;
            }
            return true;
        }
        return skipValue();
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) {
            ++at_;
        }
    }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // From an opening quote to just after its closing one.
    bool string(std::string_view& read, bool& escaped) {
        if (!take('"')) {
            return false;
        }
        const std::size_t start = at_;
        while (true) {
            const std::size_t stop = text_.find_first_of("\"\\", at_);
            if (stop == std::string_view::npos) {
                return false;
            }
            if (text_[stop] == '"') {
                read = text_.substr(start, stop - start);
                at_ = stop + 1;
                return true;
            }
            escaped = true;
            at_ = stop + 2;
        }
    }
    // A number, literal, object or array, up to the comma or brace after it.
    bool skipValue() {
        int depth = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                bool escaped = false;
                std::string_view read;
                if (!string(read, escaped)) {
                    return false;
                }
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) {
                    return true;
                }
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++at_;
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool first_ = true;
};

} // namespace

// Only top-level members count, and a member named twice counts by its last, as in decoding
// (Json::parse). A key or the date with an escape in it gives nothing: decoding decides.
std::optional<Date> dateMember(std::string_view line, std::string_view key) {
    TopLevelMembers members(line);
    if (!members.begin()) {
        return std::nullopt;
    }
    std::optional<std::string_view> found;
    bool named = false;
    while (true) {
        std::optional<std::string_view> name;
        std::optional<std::string_view> text;
        if (!members.nextKey(name)) {
            return std::nullopt;
        }
        if (!name) {
            break;
        }
        if (!members.value(text)) {
            return std::nullopt;
        }
        if (*name == key) {
            named = true;
            found = text;
        }
    }
    return named && found ? Iso8601::parse(*found) : std::nullopt;
}

std::uint64_t lineStartBefore(const FileDescriptor& file, std::uint64_t from, std::uint64_t to,
                              Date date, const LineDate& dateOf) {
    // Invariant: every row starting in [from, low) is dated before `date`; every row starting
    // in [high, to) at or after it.
    std::uint64_t low = from;
    std::uint64_t high = to;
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

std::uint64_t eachLineFrom(const FileDescriptor& file, std::uint64_t offset, std::uint64_t end,
                           std::int64_t chunkSize,
                           const std::function<bool(const VisitedLine&)>& visit) {
    const auto block = static_cast<std::size_t>(std::max<std::int64_t>(chunkSize, 1));
    // `pending` holds the bytes from `pendingStart` that are not a whole line yet.
    std::string pending;
    std::uint64_t pendingStart = offset;
    std::uint64_t readOffset = offset;
    // Just after the last line feed passed: where the next line starts.
    std::uint64_t resume = offset;
    bool skipping = false; // inside a line too long to be a row
    while (resume < end) {
        const std::size_t kept = pending.size();
        const auto read = file.readAt(readOffset, block);
        if (!read) {
            return resume;
        }
        if (read->empty()) {
            // The end: a last line without its line feed is a line too.
            if (!pending.empty() && !skipping) {
                visit({pendingStart, pending, false});
            }
            return resume;
        }
        readOffset += read->size();
        pending += *read;
        std::size_t position = 0;
        // Line feeds of the bytes kept from the last block were looked for already.
        for (std::size_t lineEnd = pending.find(lineFeed, kept); lineEnd != std::string::npos;
             lineEnd = pending.find(lineFeed, position)) {
            if (resume >= end) {
                return resume;
            }
            const std::string_view bytes =
                std::string_view(pending).substr(position, lineEnd - position);
            const bool visible = !skipping && !bytes.empty() && bytes.size() <= maximumLineLength;
            const std::uint64_t start = resume;
            skipping = false;
            position = lineEnd + 1;
            resume = pendingStart + position;
            if (visible && !visit({start, bytes, true})) {
                return resume;
            }
        }
        pendingStart += position;
        pending.erase(0, position);
        if (pending.size() > maximumLineLength) {
            // Nothing that long is a row: drop what was read of it and look for its end.
            skipping = true;
            pendingStart += pending.size();
            pending.clear();
        }
    }
    return resume;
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
    // One line longer than the cap: read on to its end, so that the caller still moves on,
    // but never further than a row can reach.
    while (offset + bytes->size() < size && bytes->size() <= maximumLineLength) {
        const std::size_t searched = bytes->size();
        const auto more =
            file.readAt(offset + searched, static_cast<std::size_t>(std::min<std::uint64_t>(
                                               searchBlock, size - offset - searched)));
        if (!more || more->empty()) {
            return more ? bytes : std::nullopt;
        }
        *bytes += *more;
        if (const auto feed = bytes->find(lineFeed, searched); feed != std::string::npos) {
            if (feed > maximumLineLength) {
                return std::nullopt;
            }
            bytes->resize(feed + 1);
            return bytes;
        }
    }
    return bytes->size() > maximumLineLength ? std::nullopt : std::optional(std::move(*bytes));
}

std::optional<std::uint64_t> endOfDamagedLine(const FileDescriptor& file, std::uint64_t offset,
                                              std::uint64_t size) {
    if (size <= offset || size - offset <= maximumLineLength) {
        return std::nullopt;
    }
    // Only the bytes past the longest row are searched: before them a line feed would make
    // the line an ordinary one.
    const auto head = file.readAt(offset, maximumLineLength + 1);
    if (!head || head->size() != maximumLineLength + 1 ||
        head->find(lineFeed) != std::string::npos) {
        return std::nullopt;
    }
    const auto end = nextLineFeed(file, offset + maximumLineLength + 1);
    return end ? std::optional<std::uint64_t>(*end + 1) : std::nullopt;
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

std::optional<std::filesystem::path> rewriteTemporaryPath(const std::filesystem::path& log) {
    try {
        return log.parent_path() /
               (log.filename().string() + rewriteInfix + Uuid::random().string());
    } catch (const std::runtime_error&) {
        return std::nullopt; // no randomness for a name that cannot be guessed
    }
}

} // namespace larkvale::JSONLines
