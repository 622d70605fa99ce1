#pragma once

#include "Core/JSONCoding.h"
#include "Platform/DateInterval.h"
#include "Platform/FileDescriptor.h"

#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The stateless file primitives of the two JSON Lines logs: one JSON object per line, each
/// ended by a line feed, in the order appended. None takes a lock or reports an error: the
/// log files call them under their own lock and treat an absent result as "nothing
/// changed". Lines that do not decode are skipped by every reader.
namespace larkvale::JSONLines {

/// The row's JSON followed by a line feed; absent when the row cannot be encoded (a NaN or
/// infinite number), so that nothing unreadable is ever appended.
template <JSONCoding::Codable R> std::optional<std::string> encodeLine(const R& row) {
    try {
        std::string line = JSONCoding::encode(row);
        line += '\n';
        return line;
    } catch (const JsonEncodingError&) {
        return std::nullopt;
    }
}

/// The row a line (without its line feed) holds, or absent when it does not decode.
template <JSONCoding::Codable R>
std::optional<R> decodeLine(std::string_view line,
                            const JSONCoding::DecodingContext& context = {}) {
    try {
        return JSONCoding::decode<R>(line, context);
    } catch (const Json::DecodingError&) {
        return std::nullopt;
    }
}

/// Longer than any real row: a longer "line" is damaged (a crash can leave a run of NUL
/// bytes where the file system had allocated space) and every reader passes over it without
/// holding it in memory.
inline constexpr std::size_t maximumLineLength = std::size_t{1} << 20;

/// Opens a log with `flags`, never through a symlink and never waiting: a FIFO or any other
/// file that is not a regular one fails at once (errno EINVAL) instead of blocking a reader
/// that holds the log's lock.
FileDescriptor openLog(const std::filesystem::path& file, int flags, mode_t mode = 0);

/// Where an appended line went: its first byte and the byte after its line feed.
struct AppendedLine {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

/// Appends `line` (which ends in a line feed) to `log`, opened for reading and appending.
/// When the file ends in a torn line (an append that was cut short) a line feed goes first,
/// so the torn bytes become a line of their own that readers skip instead of swallowing
/// this row. Absent when the line could not be written (errno tells why).
std::optional<AppendedLine> appendLine(const FileDescriptor& log, std::string_view line);

/// The same on the log at `file`, created with mode 0644 when missing.
bool appendLine(std::string_view line, const std::filesystem::path& file);

/// Ends a non-empty file that does not end in a line feed with one. A missing file stays
/// missing.
void repairTrailingNewline(const std::filesystem::path& file);

/// The lines of `bytes`, split at line feeds; empty lines are left out.
std::vector<std::string> splitLines(std::string_view bytes);

/// Whether a line starts at `offset` of the open file: the offset is 0, or it lies within the
/// file just after a line feed. False when the file cannot be read.
bool isLineStart(const FileDescriptor& file, std::uint64_t offset);

struct Lines {
    /// Each line without its line feed, in file order; empty lines are left out.
    std::vector<std::string> lines;
    /// The offset of the first byte of the first line (or of the bytes read).
    std::uint64_t start = 0;
    /// Where each of `lines` starts.
    std::vector<std::uint64_t> starts;
};

/// The complete lines that end before `offset` (a line start or the end of the file), read
/// backwards from it in windows of `chunkSize` bytes; a window that holds no line start is
/// read again at twice the size. A line longer than `maximumLineLength` is passed over
/// (no lines, `start` at its first byte). Absent at offset 0 or when a read fails.
std::optional<Lines> linesBefore(std::uint64_t offset, const FileDescriptor& file,
                                 std::int64_t chunkSize);

/// How far out of time order a row may stand (a clock set back, a row dated when it began
/// but appended when it ended) and still be found by the date searches below.
inline constexpr std::chrono::hours maximumDisorder{1};

/// The date of the row a line holds, or absent when it holds none.
using LineDate = std::function<std::optional<Date>(std::string_view line)>;

/// The date written in `line`'s member `key` (a top-level text member, read without
/// decoding the row), or absent when there is none in the form the writer gives it.
std::optional<Date> dateMember(std::string_view line, std::string_view key);

/// A line start in [`from`, `to`) of the open file before which every row from `from` on is
/// dated before `date`, found by bisection: the bytes are in time order, so this costs a
/// few small reads however many there are. Lines that hold no row are passed over. The
/// first line dated at or after `date` lies at most a few kilobytes after the result.
std::uint64_t lineStartBefore(const FileDescriptor& file, std::uint64_t from, std::uint64_t to,
                              Date date, const LineDate& dateOf);

/// One line met by `eachLineFrom`.
struct VisitedLine {
    std::uint64_t start = 0;
    /// Without its line feed.
    std::string_view bytes;
    /// False for a last line that has no line feed yet.
    bool complete = true;
};

/// Calls `visit` with every line that starts at or after `offset` (a line start) and before
/// `end`, in file order, reading forwards in blocks of `chunkSize` bytes, until it returns
/// false. A last line without a line feed is visited too; empty lines and lines longer than
/// `maximumLineLength` are not. Stops at a failed read. Returns where it stopped: just after
/// the last line feed it passed (or at the line that starts at `end`, or after the line
/// `visit` declined).
std::uint64_t eachLineFrom(const FileDescriptor& file, std::uint64_t offset, std::uint64_t end,
                           std::int64_t chunkSize,
                           const std::function<bool(const VisitedLine&)>& visit);

/// The offset just after the last line feed before `size` (0 when there is none): where the
/// last complete line ends, even while another line is still being written after it.
std::optional<std::uint64_t> endOfLastLine(const FileDescriptor& file, std::uint64_t size,
                                           std::int64_t chunkSize);

/// The bytes from `offset` (a line start) to `size`: all of them when they are at most
/// `maxBytes` (a torn last line included), otherwise at most `maxBytes` cut just after their
/// last line feed, and at least one whole line even when it alone is longer (up to
/// `maximumLineLength`). Absent when a read fails.
std::optional<std::string> wholeLinesFrom(const FileDescriptor& file, std::uint64_t offset,
                                          std::uint64_t size, std::size_t maxBytes);

/// The offset just after the line that starts at `offset` when that line is longer than
/// `maximumLineLength` (damaged: no reader can take it), or absent when it is not (or has
/// no line feed yet, or a read fails).
std::optional<std::uint64_t> endOfDamagedLine(const FileDescriptor& file, std::uint64_t offset,
                                              std::uint64_t size);

/// A stretch of the file whose rows are in time order (within `maximumDisorder`).
struct OrderedSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

/// The decodable rows dated inside `interval` (start included, end excluded), in file order,
/// read in `context` and looked for in each of `spans` where the interval lies: from a line found by bisection an
/// hour (`maximumDisorder`) before its start, up to the first row an hour past its end. A
/// year of rows costs little more than the interval's own.
template <JSONCoding::Codable R, std::invocable<const R&> DateOf>
std::vector<R> rows(const DateInterval& interval, const FileDescriptor& reader,
                    const std::vector<OrderedSpan>& spans, std::int64_t chunkSize, DateOf date,
                    const JSONCoding::DecodingContext& context = {}) {
    const auto dateOfLine = [&](std::string_view line) -> std::optional<Date> {
        const auto row = decodeLine<R>(line, context);
        return row ? std::optional<Date>(date(*row)) : std::nullopt;
    };
    const Date stop = shifted(interval.end, maximumDisorder);
    std::vector<R> kept;
    for (const OrderedSpan& span : spans) {
        const std::uint64_t from = lineStartBefore(
            reader, span.start, span.end, shifted(interval.start, -maximumDisorder), dateOfLine);
        eachLineFrom(reader, from, span.end, chunkSize, [&](const VisitedLine& line) {
            auto row = decodeLine<R>(line.bytes, context);
            if (!row) {
                return true;
            }
            const Date rowDate = date(*row);
            if (interval.contains(rowDate)) {
                kept.push_back(std::move(*row));
            }
            return rowDate < stop;
        });
    }
    return kept;
}

/// The same over a whole file that is in time order (within `maximumDisorder`).
template <JSONCoding::Codable R, std::invocable<const R&> DateOf>
std::vector<R> rows(const DateInterval& interval, const std::filesystem::path& file,
                    std::int64_t chunkSize, DateOf date) {
    const auto reader = openLog(file, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return {};
    }
    return rows<R>(interval, reader, {{0, status->size}}, chunkSize, date);
}

/// Removes the temporary files that rewrites of `log` left behind when the process was
/// killed in the middle of one; each can be as large as the log.
void removeRewriteLeftovers(const std::filesystem::path& log);

/// Takes one line without its line feed; gives its replacement without a line feed, or
/// absent to drop it.
using LineTransform = std::function<std::optional<std::string>(std::string_view line)>;

/// The name of a rewrite's temporary file next to `log`: "<log's name>.rewrite-<UUID>".
/// Absent when no random name can be made.
std::optional<std::filesystem::path> rewriteTemporaryPath(const std::filesystem::path& log);

} // namespace larkvale::JSONLines
