#include "Pages/DateFormatter.h"

#include <cmath>
#include <map>
#include <mutex>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <utility>

namespace larkvale {

struct DateFormatter::Shared {
    std::string pattern;
    std::string amSymbol;
    std::string pmSymbol;
    // ICU formatters keep a calendar they set on every call, so one call at a time.
    mutable std::mutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Formats in GMT: callers hand over the wall-clock reading as if it were a GMT instant.
std::unique_ptr<icu::SimpleDateFormat> gmtFormat(const icu::UnicodeString& pattern,
                                                 const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), locale, status);
    // Proleptic, as the system's Calendar is: no Julian dates before 1582.
    calendar->setGregorianChange(U_DATE_MIN, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    format->adoptCalendar(calendar.release());
    return format;
}

std::shared_ptr<const DateFormatter::Shared> made(const icu::UnicodeString& pattern,
                                                  const icu::Locale& locale,
                                                  std::shared_ptr<DateFormatter::Shared> shared) {
    shared->pattern = utf8(pattern);
    shared->format = gmtFormat(pattern, locale);
    if (shared->format) {
        int32_t count = 0;
        const icu::UnicodeString* symbols =
            shared->format->getDateFormatSymbols()->getAmPmStrings(count);
        if (count >= 2) {
            shared->amSymbol = utf8(symbols[0]);
            shared->pmSymbol = utf8(symbols[1]);
        }
    }
    return shared;
}

icu::UnicodeString skeletonPattern(std::string_view skeleton, const icu::Locale& locale) {
    const icu::UnicodeString fields = icu::UnicodeString::fromUTF8(skeleton);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return fields;
    }
    const icu::UnicodeString pattern = generator->getBestPattern(fields, status);
    return U_FAILURE(status) ? fields : pattern;
}

icu::UnicodeString shortTimePattern(const icu::Locale& locale) {
    const std::unique_ptr<icu::DateFormat> style(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    icu::UnicodeString pattern;
    if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(style.get())) {
        simple->toPattern(pattern);
    }
    return pattern.isEmpty() ? icu::UnicodeString(u"HH:mm") : pattern;
}

// Made once per skeleton and locale: the pattern generator loads a good part of the
// locale's data.
template <class MakePattern>
std::shared_ptr<const DateFormatter::Shared> cached(const std::string& key, const Locale& locale,
                                                    MakePattern makePattern) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const DateFormatter::Shared>> formatters;
    const std::lock_guard lock(mutex);
    auto& entry = formatters[key + '\n' + locale.identifier()];
    if (!entry) {
        const icu::Locale icuLocale(locale.identifier().c_str());
        entry = made(makePattern(icuLocale), icuLocale, std::make_shared<DateFormatter::Shared>());
    }
    return entry;
}

} // namespace

DateFormatter::DateFormatter(std::string_view skeleton, const Locale& locale)
    : shared_(cached(std::string(skeleton), locale, [&](const icu::Locale& icuLocale) {
          return skeletonPattern(skeleton, icuLocale);
      })) {}

DateFormatter DateFormatter::shortTime(const Locale& locale) {
    // A skeleton never holds a newline, so the key cannot meet one.
    return DateFormatter(cached("\n short time", locale, shortTimePattern));
}

std::string DateFormatter::string(Date date, const Calendar& calendar) const {
    if (!shared_->format) {
        return {};
    }
    const double wallSeconds = unixSeconds(date) + calendar.secondsFromGMT(date).count();
    const UDate wallMilliseconds = std::floor(wallSeconds * 1000.0);
    icu::UnicodeString text;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->format->format(wallMilliseconds, text);
    }
    return utf8(text);
}

const std::string& DateFormatter::pattern() const {
    return shared_->pattern;
}

const std::string& DateFormatter::amSymbol() const {
    return shared_->amSymbol;
}

const std::string& DateFormatter::pmSymbol() const {
    return shared_->pmSymbol;
}

std::array<std::string, 7> DateFormatter::weekdaySymbols(const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale(locale.identifier().c_str()), status);
    std::array<std::string, 7> names{};
    int32_t count = 0;
    const icu::UnicodeString* days =
        symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    // ICU counts from 1 = Sunday; index 0 is unused.
    for (int32_t day = 1; U_SUCCESS(status) && day < count && day <= 7; ++day) {
        names[static_cast<std::size_t>(day - 1)] = utf8(days[day]);
    }
    return names;
}

} // namespace larkvale
