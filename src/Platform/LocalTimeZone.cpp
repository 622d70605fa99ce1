#include "Platform/LocalTimeZone.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace larkvale {

namespace {

enum class EtcChange { other, zoneFiles, watchEnded };

// What a batch of /etc changes means for the system zone. Zone tools replace the files whole
// (a new link renamed over the old one), so the directory is watched, not them.
EtcChange changeIn(const char* events, std::size_t length) {
    EtcChange change = EtcChange::other;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= length;) {
        inotify_event event{};
        std::memcpy(&event, events + at, sizeof event);
        const char* name = events + at + sizeof event;
        const std::string_view entry(name, ::strnlen(name, event.len));
        if ((event.mask & IN_IGNORED) != 0) {
            return EtcChange::watchEnded;
        }
        // A lost queue says nothing about which files changed.
        if ((event.mask & IN_Q_OVERFLOW) != 0 || entry == "localtime" || entry == "timezone") {
            change = EtcChange::zoneFiles;
        }
        at += sizeof event + event.len;
    }
    return change;
}

} // namespace

LocalTimeZone::LocalTimeZone(MainQueue& mainQueue)
    : mainQueue_(mainQueue), etcChanges_(::inotify_init1(IN_CLOEXEC)),
      stopWatching_(::eventfd(0, EFD_CLOEXEC)) {
    constexpr std::uint32_t changes =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB;
    isWatching_ = etcChanges_ && stopWatching_ &&
                  ::inotify_add_watch(etcChanges_.get(), "/etc", changes) >= 0;
    if (isWatching_) {
        watcher_ = std::thread([this] { watch(); });
    }
}

LocalTimeZone::~LocalTimeZone() {
    if (watcher_.joinable()) {
        const std::uint64_t stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopWatching_.get(), &stop, sizeof stop);
        watcher_.join();
    }
}

void LocalTimeZone::watch() {
    alignas(inotify_event) std::array<char, 4096> events;
    for (;;) {
        std::array<pollfd, 2> waits = {
            {{etcChanges_.get(), POLLIN, 0}, {stopWatching_.get(), POLLIN, 0}}};
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
        } else if (waits[1].revents == 0) {
            const ssize_t length = ::read(etcChanges_.get(), events.data(), events.size());
            if (length < 0 && errno == EINTR) {
                continue;
            }
            const EtcChange change = length > 0
                                         ? changeIn(events.data(), static_cast<std::size_t>(length))
                                         : EtcChange::watchEnded;
            if (change == EtcChange::zoneFiles) {
                mainQueue_.post(lifetime_.guard([this] { systemZoneChanged_ = true; }));
            }
            if (change != EtcChange::watchEnded) {
                continue;
            }
        } else {
            return;
        }
        // The watch broke: from now on the zone is looked up at every call.
        mainQueue_.post(lifetime_.guard([this] { isWatching_ = false; }));
        return;
    }
}

const Calendar& LocalTimeZone::calendar() {
    assertMainThread(mainQueue_);
    const char* tz = std::getenv("TZ");
    const bool tzChanged = tz ? !tz_ || *tz_ != tz : tz_.has_value();
    if (calendar_ && !tzChanged && !systemZoneChanged_ && isWatching_) {
        return *calendar_;
    }
    tz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    systemZoneChanged_ = false;
    const std::string identifier = Calendar::currentTimeZoneIdentifier();
    if (!calendar_ || calendar_->timeZoneIdentifier() != identifier) {
        // The lookup only names zones it could find, so this never throws.
        calendar_.emplace(identifier);
    }
    return *calendar_;
}

} // namespace larkvale
