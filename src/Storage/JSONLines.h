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

/// Appends `line` (which ends in a line feed) to `file`, creating it with mode 0644. When
/// the file ends in a torn line (an append that was cut short) a line feed goes first, so
/// the torn bytes become a line of their own that readers skip instead of swallowing this
/// row. False when the line could not be written (errno tells why).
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
};

/// The complete lines that end before `offset` (a line start or the end of the file), read
/// backwards from it in windows of `chunkSize` bytes; a window that holds no line start is
/// read again at twice the size. Absent at offset 0 or when a read fails.
std::optional<Lines> linesBefore(std::uint64_t offset, const FileDescriptor& file,
                                 std::int64_t chunkSize);

/// How far out of time order a row may stand (a clock set back, a row dated when it began
/// but appended when it ended) and still be found by the date searches below.
inline constexpr std::chrono::hours maximumDisorder{1};

/// The date of the row a line holds, or absent when it holds none.
using LineDate = std::function<std::optional<Date>(std::string_view line)>;

/// A line start of the open file before which every row is dated before `date`, found by
/// bisection over the file's `size` bytes: the file is in time order, so this costs a few
/// small reads however large it is. Lines that hold no row are passed over. The first line
/// dated at or after `date` lies at most a few kilobytes after the result.
std::uint64_t lineStartBefore(const FileDescriptor& file, std::uint64_t size, Date date,
                              const LineDate& dateOf);

/// Calls `visit` with every line from `offset` (a line start) to the end of the file, in file
/// order, reading forwards in blocks of `chunkSize` bytes, until it returns false. A last
/// line without a line feed is visited too; empty lines are not. Stops at a failed read.
void eachLineFrom(const FileDescriptor& file, std::uint64_t offset, std::int64_t chunkSize,
                  const std::function<bool(std::string_view line)>& visit);

/// The offset just after the last line feed before `size` (0 when there is none): where the
/// last complete line ends, even while another line is still being written after it.
std::optional<std::uint64_t> endOfLastLine(const FileDescriptor& file, std::uint64_t size,
                                           std::int64_t chunkSize);

/// The bytes from `offset` (a line start) to `size`: all of them when they are at most
/// `maxBytes` (a torn last line included), otherwise at most `maxBytes` cut just after their
/// last line feed, and at least one whole line even when it alone is longer. Absent when a
/// read fails.
std::optional<std::string> wholeLinesFrom(const FileDescriptor& file, std::uint64_t offset,
                                          std::uint64_t size, std::size_t maxBytes);

/// The decodable rows dated inside `interval` (start included, end excluded), in file order,
/// read in `context`.
/// The file is in time order, so the rows are looked for where the interval lies: from a
/// line found by bisection an hour (`maximumDisorder`) before its start, up to the first row
/// an hour past its end. A year of rows costs little more than the interval's own.
template <JSONCoding::Codable R, std::invocable<const R&> DateOf>
std::vector<R> rows(const DateInterval& interval, const std::filesystem::path& file,
                    std::int64_t chunkSize, DateOf date,
                    const JSONCoding::DecodingContext& context = {}) {
    const auto reader = FileDescriptor::open(file, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return {};
    }
    const auto dateOfLine = [&](std::string_view line) -> std::optional<Date> {
        const auto row = decodeLine<R>(line, context);
        return row ? std::optional<Date>(date(*row)) : std::nullopt;
    };
    const std::uint64_t from = lineStartBefore(
        reader, status->size, shifted(interval.start, -maximumDisorder), dateOfLine);
    const Date stop = shifted(interval.end, maximumDisorder);
    std::vector<R> kept;
    eachLineFrom(reader, from, chunkSize, [&](std::string_view line) {
        auto row = decodeLine<R>(line, context);
        if (!row) {
            return true;
        }
        const Date rowDate = date(*row);
        if (interval.contains(rowDate)) {
            kept.push_back(std::move(*row));
        }
        return rowDate < stop;
    });
    return kept;
}

/// Removes the temporary files that rewrites of `log` left behind when the process was
/// killed in the middle of one; each can be as large as the log.
void removeRewriteLeftovers(const std::filesystem::path& log);

/// Takes one line without its line feed; gives its replacement without a line feed, or
/// absent to drop it.
using LineTransform = std::function<std::optional<std::string>(std::string_view line)>;

/// Rewrites `log` through `transformLine` into a temporary file next to it ("<log's
/// name>.rewrite-<UUID>", created exclusively and never through a symlink), renamed over the
/// log when complete. Empty lines are dropped; a torn last line is passed to the transform
/// and, when kept, gets its line feed.
///
/// Returns the upload cursor's new value: the output offset at which the first line that
/// started at or after `cursor` in the old file now begins (the end of the new file when
/// there is none), so lines dropped or re-encoded before the cursor move it by exactly the
/// change in their length. Absent on any failure; the log is then untouched and no
/// temporary file remains.
std::optional<std::uint64_t> rewrite(const std::filesystem::path& log, std::uint64_t cursor,
                                     const LineTransform& transformLine);

} // namespace larkvale::JSONLines
