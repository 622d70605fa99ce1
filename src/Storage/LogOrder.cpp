#include "Storage/LogOrder.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Platform/Json.h"

#include <algorithm>
#include <stdexcept>

namespace larkvale {

namespace {

// Lines noted since the last save that are worth a save of their own: a restart then reads
// at most this much of the log again.
constexpr std::uint64_t saveEvery = std::uint64_t{1} << 20;
// The bytes before the last noted line feed that tell this log from another.
constexpr std::uint64_t markLength = 64;
constexpr std::int64_t catchUpBlock = 65536;

// FNV-1a: enough to tell whether the bytes where the noted lines ended are still the same.
std::uint64_t fingerprint(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<std::uint64_t> markOf(const FileDescriptor& log, std::uint64_t end) {
    const std::uint64_t start = end > markLength ? end - markLength : 0;
    const auto bytes = log.readAt(start, static_cast<std::size_t>(end - start));
    if (!bytes || bytes->size() != end - start) {
        return std::nullopt;
    }
    return fingerprint(*bytes);
}

std::uint64_t unsignedMember(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value == nullptr || !value->is_uint64()) {
        const auto number = Json::requiredInt64(object, key);
        if (number < 0) {
            throw Json::DecodingError("negative value for key \"" + std::string(key) + "\"");
        }
        return static_cast<std::uint64_t>(number);
    }
    return value->get_uint64();
}

} // namespace

LogOrder::LogOrder(std::filesystem::path sideFile) : sideFile_(std::move(sideFile)) {}

void LogOrder::note(std::uint64_t start, std::uint64_t length, std::optional<Date> date) {
    notedThrough_ = std::max(notedThrough_, start + length + 1);
    if (!date) {
        return;
    }
    if (runs_.empty() || *date < shifted(runs_.back().latest, -JSONLines::maximumDisorder)) {
        runs_.push_back({start, *date, *date});
        runsChanged_ = true;
        return;
    }
    // A run's dates widening is not worth a save: a side file saved before says exactly what
    // it had noted, and the lines after that are read again at the next launch.
    Run& run = runs_.back();
    run.earliest = std::min(run.earliest, *date);
    run.latest = std::max(run.latest, *date);
}

void LogOrder::restart(std::optional<std::uint64_t> identifier) {
    identifier_ = identifier;
    runs_.clear();
    notedThrough_ = 0;
    savedThrough_ = 0;
    runsChanged_ = true;
}

bool LogOrder::isCurrent(std::uint64_t identifier, std::uint64_t offset) const {
    return identifier_ == identifier && notedThrough_ == offset;
}

void LogOrder::catchUp(const FileDescriptor& log, const FileStatus& status,
                       const JSONLines::LineDate& dateOf) {
    if (identifier_ != status.identifier) {
        if (!loadSideFile(log, status)) {
            restart(status.identifier);
        }
    } else if (status.size < notedThrough_) {
        restart(status.identifier); // truncated: another file at the same place
    }
    if (notedThrough_ < status.size) {
        const std::uint64_t passed = JSONLines::eachLineFrom(
            log, notedThrough_, status.size, catchUpBlock, [&](const JSONLines::VisitedLine& line) {
                if (line.complete) {
                    note(line.start, line.bytes.size(), dateOf(line.bytes));
                }
                return true;
            });
        // Empty and damaged lines count as noted too, so that they are not read again.
        notedThrough_ = std::max(notedThrough_, passed);
    }
    save(log, status.identifier);
}

void LogOrder::save(const FileDescriptor& log, std::uint64_t identifier, bool always) {
    if (!always && !runsChanged_ && notedThrough_ < savedThrough_ + saveEvery) {
        return;
    }
    const auto mark = markOf(log, notedThrough_);
    if (!mark) {
        return;
    }
    JsonWriter writer;
    writer.beginObject()
        .field("identifier", identifier)
        .field("notedThrough", notedThrough_)
        .field("mark", *mark)
        .key("runs")
        .beginArray();
    for (const Run& run : runs_) {
        writer.beginObject().field("start", run.start);
        JSONCoding::writeDate(writer, "earliest", run.earliest);
        JSONCoding::writeDate(writer, "latest", run.latest);
        writer.endObject();
    }
    writer.endArray().endObject();
    identifier_ = identifier;
    try {
        // Unsynced: a side file lost in a crash is only read again from the log.
        Files::writeAtomically(sideFile_, writer.take(), 0600, Files::Durability::unsynced);
        savedThrough_ = notedThrough_;
        runsChanged_ = false;
    } catch (const std::runtime_error&) {
        // Kept in memory; the next save tries again.
    }
}

bool LogOrder::loadSideFile(const FileDescriptor& log, const FileStatus& status) {
    const auto contents = Files::readAll(sideFile_);
    if (!contents) {
        return false;
    }
    try {
        const auto parsed = Json::parse(*contents);
        const auto& object = Json::object(parsed);
        const std::uint64_t through = unsignedMember(object, "notedThrough");
        if (unsignedMember(object, "identifier") != status.identifier || through > status.size ||
            !JSONLines::isLineStart(log, through) ||
            markOf(log, through) != unsignedMember(object, "mark")) {
            return false;
        }
        std::vector<Run> runs;
        for (const auto& value : Json::requiredArray(object, "runs")) {
            const auto& run = Json::object(value);
            runs.push_back({unsignedMember(run, "start"), JSONCoding::requiredDate(run, "earliest"),
                            JSONCoding::requiredDate(run, "latest")});
            if (runs.back().start >= through ||
                (runs.size() > 1 && runs.back().start <= runs[runs.size() - 2].start)) {
                return false;
            }
        }
        identifier_ = status.identifier;
        runs_ = std::move(runs);
        notedThrough_ = through;
        savedThrough_ = through;
        runsChanged_ = false;
        return true;
    } catch (const Json::DecodingError&) {
        return false;
    }
}

std::vector<JSONLines::OrderedSpan> LogOrder::spans(const DateInterval& interval,
                                                    std::uint64_t size) const {
    if (runs_.empty()) {
        return {{0, size}};
    }
    std::vector<JSONLines::OrderedSpan> spans;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const bool last = i + 1 == runs_.size();
        const std::uint64_t end = last ? size : runs_[i + 1].start;
        // Rows after the noted ones (a last line still without its line feed) may hold any
        // date; they belong to the last run.
        const bool unnoted = last && notedThrough_ < size;
        if (unnoted || (runs_[i].earliest < interval.end && runs_[i].latest >= interval.start)) {
            spans.push_back({i == 0 ? 0 : runs_[i].start, end});
        }
    }
    return spans;
}

bool LogOrder::mayHoldBefore(std::uint64_t offset, Date date) const {
    // The run that holds `offset` is in order: its caller looks at the rows before the
    // offset in it. Earlier runs may hold anything their dates reach.
    for (std::size_t i = 0; i + 1 < runs_.size() && runs_[i + 1].start <= offset; ++i) {
        if (runs_[i].latest >= date) {
            return true;
        }
    }
    return false;
}

} // namespace larkvale
