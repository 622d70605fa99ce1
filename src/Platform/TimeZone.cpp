#include "Platform/TimeZone.h"

#include "Platform/Files.h"

#include <algorithm>
#include <date/tz.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace larkvale {

namespace {

// Where date/tz reads the system's zone files from too.
constexpr std::string_view zoneDirectory = "/usr/share/zoneinfo/";
constexpr std::int64_t day = 86'400;

const date::time_zone* listedZone(std::string_view identifier) {
    if (identifier.empty()) {
        return nullptr;
    }
    try {
        return date::locate_zone(identifier);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

// The footer of a zone file of version 2 or later: the text between its last two line feeds.
std::optional<PosixZoneRule> footerOf(std::string_view identifier) {
    if (identifier.starts_with('/') || identifier.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto contents = Files::readAll(std::string(zoneDirectory).append(identifier));
    if (!contents || contents->size() < 6 || !contents->starts_with("TZif") ||
        (*contents)[4] < '2' || !contents->ends_with('\n')) {
        return std::nullopt;
    }
    const std::size_t start = contents->rfind('\n', contents->size() - 2);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    return PosixZoneRule::parse(
        std::string_view(*contents).substr(start + 1, contents->size() - start - 2));
}

std::int64_t secondsOf(date::sys_seconds instant) {
    return instant.time_since_epoch().count();
}

} // namespace

TimeZone::TimeZone(const date::time_zone* listed, std::optional<PosixZoneRule> footer)
    : listed_(listed), footer_(std::move(footer)),
      // The period in force far in the future began at the last listed change.
      footerStart_(
          secondsOf(listed->get_info(date::sys_seconds(std::chrono::seconds(zoneSecondsLimit))).begin)) {}

const TimeZone* TimeZone::find(std::string_view identifier) {
    static std::mutex lock;
    // Only names the system knows are kept, so the table stays as small as its zone list.
    static auto* zones = new std::map<std::string, std::unique_ptr<const TimeZone>, std::less<>>();
    const std::lock_guard guard(lock);
    if (const auto found = zones->find(identifier); found != zones->end()) {
        return found->second.get();
    }
    const date::time_zone* listed = listedZone(identifier);
    if (listed == nullptr) {
        return nullptr;
    }
    auto zone = std::make_unique<const TimeZone>(listed, footerOf(identifier));
    return zones->emplace(std::string(identifier), std::move(zone)).first->second.get();
}

TimeZone::Period TimeZone::period(std::int64_t utcSeconds) const {
    const std::int64_t seconds = std::clamp(utcSeconds, -zoneSecondsLimit, zoneSecondsLimit);
    if (footer_ && seconds >= footerStart_) {
        Period period = footer_->period(seconds);
        period.begin = std::max(period.begin, footerStart_);
        return period;
    }
    const auto info = listed_->get_info(date::sys_seconds(std::chrono::seconds(seconds)));
    return {secondsOf(info.begin),
            footer_ ? std::min(secondsOf(info.end), footerStart_) : secondsOf(info.end),
            info.offset.count()};
}

TimeZone::WallTime TimeZone::wallTime(std::int64_t localSeconds) const {
    const std::int64_t local = std::clamp(localSeconds, -zoneSecondsLimit, zoneSecondsLimit);
    // Every instant this wall time can name lies a day or more after the last listed change
    // (no offset reaches a day); the rule's first change comes months after that one.
    if (footer_ && local - day >= footerStart_) {
        return footer_->wallTime(local);
    }
    const auto info = listed_->get_info(date::local_seconds(std::chrono::seconds(local)));
    return {info.first.offset.count(), info.result == date::local_info::nonexistent,
            secondsOf(info.first.end)};
}

} // namespace larkvale
