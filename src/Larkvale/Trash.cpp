#include "Larkvale/Trash.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace larkvale::Trash {

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

std::string localTime(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(text, length);
}

bool makeFolder(const fs::path& folder) {
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::string encodedPath(const std::string& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == '/';
        if (plain) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0x0F]);
        }
    }
    return encoded;
}

std::optional<std::string> moveToTrash(const fs::path& item, const fs::path& dataHome,
                                       std::chrono::system_clock::time_point now) {
    if (!item.is_absolute() || !dataHome.is_absolute() || item.filename().empty()) {
        return "Not a path that can go to the trash: " + item.string();
    }
    const fs::path trash = dataHome / "Trash";
    const fs::path files = trash / "files";
    const fs::path info = trash / "info";
    std::error_code created;
    fs::create_directories(dataHome, created);
    if (!makeFolder(trash) || !makeFolder(files) || !makeFolder(info)) {
        return failure("Couldn't make the trash at " + trash.string(), errno);
    }
    struct stat itemStatus {};
    struct stat trashStatus {};
    if (::lstat(item.c_str(), &itemStatus) != 0) {
        return failure(item.string(), errno);
    }
    if (::stat(files.c_str(), &trashStatus) != 0) {
        return failure(files.string(), errno);
    }
    if (itemStatus.st_dev != trashStatus.st_dev) {
        return "The trash at " + trash.string() + " is on another disk than " + item.string() + ".";
    }
    // The info file claims the name: whoever creates it first owns the name in "files".
    const std::string base = item.filename().string();
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "." + std::to_string(attempt);
        const fs::path infoFile = info / (name + ".trashinfo");
        const int descriptor =
            ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return failure("Couldn't write " + infoFile.string(), errno);
        }
        const std::string text = "[Trash Info]\nPath=" + encodedPath(item.string()) +
                                 "\nDeletionDate=" + localTime(now) + "\n";
        const bool written =
            ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        const int writeError = errno;
        ::close(descriptor);
        if (!written) {
            ::unlink(infoFile.c_str());
            return failure("Couldn't write " + infoFile.string(), writeError);
        }
        const fs::path target = files / name;
        if (::access(target.c_str(), F_OK) == 0) {
            // A stray entry without its info file holds the name: take the next one.
            ::unlink(infoFile.c_str());
            continue;
        }
        if (::rename(item.c_str(), target.c_str()) == 0) {
            return std::nullopt;
        }
        const int moveError = errno;
        ::unlink(infoFile.c_str());
        return failure("Couldn't move " + item.string() + " to the trash", moveError);
    }
    return "The trash at " + trash.string() + " has no free name for " + base + ".";
}

} // namespace larkvale::Trash
