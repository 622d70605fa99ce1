#include "Storage/DerivedDayStore.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Platform/JsonWriter.h"
#include "Storage/DayFileName.h"
#include "Storage/StorageLayout.h"

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace larkvale {

namespace {

// False when the file is missing, unreadable or does not decode as a whole (`minutes` then
// holds anything).
bool readDay(const FileDescriptor& file, std::vector<DerivedMinute>& minutes) {
    // Each thread reads its days through one buffer: a year of day files read into fresh
    // memory each would spend more on the first touch of that memory than on decoding.
    thread_local std::string contents;
    if (!file || !Files::readAll(file, contents)) {
        return false;
    }
    try {
        JSONCoding::decodeArray<DerivedMinute>(contents, minutes);
        return true;
    } catch (const Json::DecodingError&) {
        return false;
    }
}

} // namespace

std::optional<DerivedDayStore::FileStamp> DerivedDayStore::stampOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return FileStamp{status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size),
                     status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

DerivedDayStore::DerivedDayStore(const std::filesystem::path& directory, const Calendar& calendar,
                                 ErrorReporter& reporter)
    : derivedDirectory_(StorageLayout(directory).derivedDirectory()), calendar_(calendar),
      reporter_(reporter) {
    Files::createDirectories(derivedDirectory_);
}

std::filesystem::path DerivedDayStore::fileURL(Date day) const {
    return derivedDirectory_ / (DayFileName::name(day, calendar_) + ".json");
}

std::vector<DerivedMinute> DerivedDayStore::minutes(Date day) noexcept {
    std::vector<DerivedMinute> minutes;
    readMinutes(day, minutes);
    return minutes;
}

void DerivedDayStore::readMinutes(Date day, std::vector<DerivedMinute>& into) noexcept {
    FileDescriptor file;
    {
        const std::lock_guard guard(lock_);
        file = FileDescriptor::open(fileURL(day), O_RDONLY);
    }
    // A save puts a whole new file in place, so the one opened stays whole while it is read
    // and decoded outside the lock, days side by side.
    if (!readDay(file, into)) {
        into.clear();
    }
}

void DerivedDayStore::write(const std::filesystem::path& file,
                            const std::vector<DerivedMinute>& minutes) {
    SavedDay saved = lastSaved_ && lastSaved_->file == file ? std::move(*lastSaved_)
                                                            : SavedDay{file, {}, {}, {}};
    // Trusted again only once the file is written.
    lastSaved_.reset();
    auto kept = static_cast<std::size_t>(std::ranges::mismatch(minutes, saved.minutes).in1 -
                                         minutes.begin());
    FileDescriptor previous;
    if (kept > 0) {
        previous = FileDescriptor::open(file, O_RDONLY | O_NOFOLLOW);
        if (!previous || stampOf(previous.get()) != saved.written) {
            kept = 0;
        }
    }
    saved.minutes.erase(saved.minutes.begin() + static_cast<std::ptrdiff_t>(kept),
                        saved.minutes.end());
    saved.minutes.insert(saved.minutes.end(), minutes.begin() + static_cast<std::ptrdiff_t>(kept),
                         minutes.end());
    saved.ends.resize(kept);
    const std::uint64_t keptBytes = kept > 0 ? saved.ends.back() : 0;
    // The same text as encoding the list whole: "[", the minutes with commas between, "]".
    std::string tail = kept > 0 ? "" : "[";
    JsonWriter writer;
    for (std::size_t i = kept; i < minutes.size(); ++i) {
        if (i > 0) {
            tail += ',';
        }
        minutes[i].encode(writer);
        tail += writer.text();
        writer.reset();
        saved.ends.push_back(keptBytes + tail.size());
    }
    tail += ']';
    // A day file can always be derived again from the logs, so it does not wait for the disk.
    if (kept > 0) {
        Files::writeAtomicallyAfter(file, previous, keptBytes, tail, 0644,
                                    Files::Durability::unsynced);
    } else {
        Files::writeAtomically(file, tail, 0644, Files::Durability::unsynced);
    }
    const auto written = FileDescriptor::open(file, O_RDONLY | O_NOFOLLOW);
    if (const auto stamp = written ? stampOf(written.get()) : std::nullopt) {
        saved.written = *stamp;
        lastSaved_ = std::move(saved);
    }
}

void DerivedDayStore::save(const std::vector<DerivedMinute>& minutes, Date day) noexcept {
    const std::lock_guard guard(lock_);
    const auto file = fileURL(day);
    try {
        write(file, minutes);
    } catch (const JsonEncodingError& error) {
        // The derivation made a number that is no number; the day stays as it was (or
        // missing, so it is derived again) rather than lose every minute of it.
        reporter_.report("a day of derived minutes could not be encoded",
                         file.filename().string() + ": " + error.what(), "DerivedDayStore");
    } catch (const std::exception&) {
        // The previous file stays; the day is derived and saved again when next needed.
    }
}

void DerivedDayStore::removeDays(
    const std::function<bool(std::span<const DerivedMinute>)>& matches) noexcept {
    const std::lock_guard guard(lock_);
    lastSaved_.reset();
    std::vector<DerivedMinute> minutes;
    for (const auto& dayFile : DayFileName::dayFiles(derivedDirectory_, calendar_)) {
        if (!readDay(FileDescriptor::open(dayFile.path, O_RDONLY), minutes) || matches(minutes)) {
            ::unlink(dayFile.path.c_str());
        }
    }
}

} // namespace larkvale
