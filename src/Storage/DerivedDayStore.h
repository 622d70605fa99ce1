#pragma once

#include "Core/DerivedMinuteStore.h"
#include "Core/ErrorReporter.h"
#include "Platform/Calendar.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace larkvale {

/// The derived minutes of each day, one file a day in "derived": "YYYY-MM-DD.json" (the day
/// in the calendar given at construction) holding one JSON array of the minutes in the order
/// saved. Each save replaces the day's file atomically, so a reader never sees half a day;
/// one lock covers every save, removal and the opening of a file to read, and the reading
/// itself runs outside it, so that many days can be read side by side.
class DerivedDayStore final : public DerivedMinuteStore {
public:
    /// Creates "derived" in `directory` (failure ignored: saves then fail quietly).
    /// `reporter` hears of days that cannot be written at all.
    DerivedDayStore(const std::filesystem::path& directory, const Calendar& calendar,
                    ErrorReporter& reporter);

    /// Empty when there is no file, it cannot be read, or any one element does not decode.
    std::vector<DerivedMinute> minutes(Date day) noexcept override;
    void readMinutes(Date day, std::vector<DerivedMinute>& into) noexcept override;

    /// An empty list is stored as "[]". A failed write keeps the previous file. A minute
    /// holding a number JSON cannot represent (NaN, infinity) keeps the previous file too
    /// and is reported, never written as a file nobody could read back.
    void save(const std::vector<DerivedMinute>& minutes, Date day) noexcept override;

    /// Deletes every day file whose minutes `matches`, and every day file that cannot be
    /// read (it reads as an empty day anyway, which is derived again, and may hold
    /// anything). Other names in the directory are left alone.
    void removeDays(const std::function<bool(std::span<const DerivedMinute>)>& matches) noexcept;

    const std::filesystem::path& derivedDirectory() const { return derivedDirectory_; }
    const Calendar& calendar() const { return calendar_; }
    std::filesystem::path fileURL(Date day) const;

private:
    // Which file, of what size, last changed when.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;

        bool operator==(const FileStamp&) const = default;
    };

    // The day file saved last: saving that day again (today, after every minute) encodes
    // only the minutes from the first one that changed, and the file's text before them is
    // copied from the file itself, not kept here.
    struct SavedDay {
        std::filesystem::path file;
        std::vector<DerivedMinute> minutes;
        // Where each minute's text ends in the file.
        std::vector<std::uint64_t> ends;
        // The file as written; one changed since by another hand is written whole again.
        FileStamp written;
    };

    static std::optional<FileStamp> stampOf(int descriptor);
    // Writes `minutes` to `file`, copying what it can of the file saved last.
    void write(const std::filesystem::path& file, const std::vector<DerivedMinute>& minutes);

    const std::filesystem::path derivedDirectory_;
    const Calendar calendar_;
    ErrorReporter& reporter_;
    std::mutex lock_;
    std::optional<SavedDay> lastSaved_;
};

} // namespace larkvale
