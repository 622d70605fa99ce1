#include "Storage/DerivedDayStore.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Storage/DayFileName.h"
#include "Storage/StorageLayout.h"

#include <fcntl.h>
#include <unistd.h>

namespace larkvale {

namespace {

// Nothing when the file is missing, unreadable or does not decode as a whole.
std::optional<std::vector<DerivedMinute>> readDay(const FileDescriptor& file) {
    // Each thread reads its days through one buffer: a year of day files read into fresh
    // memory each would spend more on the first touch of that memory than on decoding.
    thread_local std::string contents;
    if (!file || !Files::readAll(file, contents)) {
        return std::nullopt;
    }
    try {
        return JSONCoding::decodeArray<DerivedMinute>(contents);
    } catch (const Json::DecodingError&) {
        return std::nullopt;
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
    FileDescriptor file;
    {
        const std::lock_guard guard(lock_);
        file = FileDescriptor::open(fileURL(day), O_RDONLY);
    }
    // A save puts a whole new file in place, so the one opened stays whole while it is read
    // and decoded outside the lock, days side by side.
    return readDay(file).value_or(std::vector<DerivedMinute>{});
}

void DerivedDayStore::save(const std::vector<DerivedMinute>& minutes, Date day) noexcept {
    const std::lock_guard guard(lock_);
    const auto file = fileURL(day);
    std::string contents;
    try {
        contents = JSONCoding::encodeArray<DerivedMinute>(minutes);
    } catch (const JsonEncodingError& error) {
        // The derivation made a number that is no number; the day stays as it was (or
        // missing, so it is derived again) rather than lose every minute of it.
        reporter_.report("a day of derived minutes could not be encoded",
                         file.filename().string() + ": " + error.what(), "DerivedDayStore");
        return;
    }
    try {
        // A day file can always be derived again from the logs, so it does not wait for the
        // disk: the coordinator writes today's file on the main thread after every minute.
        Files::writeAtomically(file, contents, 0644, Files::Durability::unsynced);
    } catch (const std::runtime_error&) {
        // The previous file stays; the day is derived and saved again when next needed.
    }
}

void DerivedDayStore::removeDays(
    const std::function<bool(std::span<const DerivedMinute>)>& matches) noexcept {
    const std::lock_guard guard(lock_);
    for (const auto& dayFile : DayFileName::dayFiles(derivedDirectory_, calendar_)) {
        const auto minutes = readDay(FileDescriptor::open(dayFile.path, O_RDONLY));
        if (!minutes || matches(*minutes)) {
            ::unlink(dayFile.path.c_str());
        }
    }
}

} // namespace larkvale
