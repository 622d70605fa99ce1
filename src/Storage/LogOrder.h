#pragma once

#include "Platform/Date.h"
#include "Platform/DateInterval.h"
#include "Platform/FileDescriptor.h"
#include "Storage/JSONLines.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace larkvale {

/// Where a log leaves time order. Rows are appended as they happen, so a log is in time order
/// except where the clock was set back (or the zone or the clock jumped): each such step
/// starts a new run, and within a run every row is dated no earlier than an hour
/// (`JSONLines::maximumDisorder`) before the latest row ahead of it. A date search then
/// bisects each run that may hold the dates asked for, and a log without steps is one run,
/// searched as before.
///
/// The runs are noted as rows are appended and kept in a small side file next to the log,
/// which can always be rebuilt from the log: a side file that does not describe the log
/// there now (another file, shorter, other bytes where it ended) is ignored and the log read
/// again from its start. Not thread-safe: the log file calls it under its own lock.
class LogOrder {
public:
    struct Run {
        /// The first byte of the run's first line.
        std::uint64_t start = 0;
        Date earliest;
        Date latest;

        bool operator==(const Run&) const = default;
    };

    explicit LogOrder(std::filesystem::path sideFile);

    /// Notes the next line of the log: it starts at `start` (at or after the end of the last
    /// one noted), `length` bytes long without its line feed, holding a row dated `date`
    /// (none when it holds no row).
    void note(std::uint64_t start, std::uint64_t length, std::optional<Date> date);

    /// Makes the order describe the log open as `log` with `status`: the first time, or for
    /// another file, from the side file when it describes this log, else from the log's
    /// start; then every complete line after what was noted. Saves the side file when that
    /// added a run or a good stretch of lines.
    void catchUp(const FileDescriptor& log, const FileStatus& status,
                 const JSONLines::LineDate& dateOf);

    /// Whether the lines noted so far end exactly at `offset` of the file `identifier`.
    bool isCurrent(std::uint64_t identifier, std::uint64_t offset) const;

    /// Writes the side file for the file open as `log` (best effort), when it holds new runs
    /// or lines since the last save; with `always`, whatever changed.
    void save(const FileDescriptor& log, std::uint64_t identifier, bool always = false);

    /// The stretches of a `size`-byte log that may hold rows dated in `interval`, in file
    /// order: every run whose dates come within an hour of it, the last one reaching `size`.
    std::vector<JSONLines::OrderedSpan> spans(const DateInterval& interval,
                                              std::uint64_t size) const;

    /// Whether a row dated `date` or later may stand before `offset`: in an earlier run, or
    /// less than an hour before the dates of the run that holds `offset`.
    bool mayHoldBefore(std::uint64_t offset, Date date) const;

    const std::vector<Run>& runs() const { return runs_; }
    std::uint64_t notedThrough() const { return notedThrough_; }

private:
    void restart(std::optional<std::uint64_t> identifier);
    bool loadSideFile(const FileDescriptor& log, const FileStatus& status);

    std::filesystem::path sideFile_;
    std::optional<std::uint64_t> identifier_;
    std::vector<Run> runs_;
    // Just after the last line noted.
    std::uint64_t notedThrough_ = 0;
    std::uint64_t savedThrough_ = 0;
    bool runsChanged_ = false;
};

} // namespace larkvale
