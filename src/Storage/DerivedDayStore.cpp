#include "Storage/DerivedDayStore.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Platform/JsonWriter.h"
#include "Storage/DayFileName.h"
#include "Storage/StorageLayout.h"

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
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

void DerivedDayStore::encode(const std::filesystem::path& file,
                             const std::vector<DerivedMinute>& minutes) {
    if (!lastSaved_ || lastSaved_->file != file) {
        lastSaved_ = SavedDay{file, {}, "[", {}};
    }
    SavedDay& saved = *lastSaved_;
    const auto kept = static_cast<std::size_t>(std::ranges::mismatch(minutes, saved.minutes).in1 -
                                               minutes.begin());
    saved.minutes.erase(saved.minutes.begin() + static_cast<std::ptrdiff_t>(kept),
                        saved.minutes.end());
    saved.minutes.insert(saved.minutes.end(), minutes.begin() + static_cast<std::ptrdiff_t>(kept),
                         minutes.end());
    saved.ends.resize(kept);
    saved.contents.resize(kept > 0 ? saved.ends.back() : 1);
    // The same text as encoding the list whole: "[", the minutes with commas between, "]".
    JsonWriter writer;
    for (std::size_t i = kept; i < minutes.size(); ++i) {
        if (i > 0) {
            saved.contents += ',';
        }
        minutes[i].encode(writer);
        saved.contents += writer.text();
        writer.reset();
        saved.ends.push_back(saved.contents.size());
    }
    saved.contents += ']';
}

void DerivedDayStore::save(const std::vector<DerivedMinute>& minutes, Date day) noexcept {
    const std::lock_guard guard(lock_);
    const auto file = fileURL(day);
    try {
        encode(file, minutes);
        // A day file can always be derived again from the logs, so it does not wait for the
        // disk.
        Files::writeAtomically(file, lastSaved_->contents, 0644, Files::Durability::unsynced);
    } catch (const JsonEncodingError& error) {
        // The derivation made a number that is no number; the day stays as it was (or
        // missing, so it is derived again) rather than lose every minute of it.
        lastSaved_.reset();
        reporter_.report("a day of derived minutes could not be encoded",
                         file.filename().string() + ": " + error.what(), "DerivedDayStore");
    } catch (const std::exception&) {
        // The previous file stays; the day is derived and saved again when next needed. What
        // was kept of it no longer matches the file.
        lastSaved_.reset();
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
