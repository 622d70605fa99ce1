#include "Components/DisplayLocale.h"

#include "Platform/Text.h"
#include "Platform/UserLocale.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <unicode/decimfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unordered_map>

namespace larkvale {

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// "de_DE.UTF-8@euro" → "de_DE": ICU reads the POSIX form, but the code set means nothing to it.
std::string icuIdentifier(const std::string& identifier) {
    std::string id = identifier.substr(0, identifier.find_first_of(".@"));
    if (id.empty() || id == "C" || id == "POSIX" || id == "en_US_POSIX") {
        return "en_US";
    }
    return id;
}

// Every formatter a locale needs, made once. ICU formatters keep scratch state while they
// format, so each thread has its own set.
struct Formatters {
    std::unique_ptr<icu::MeasureFormat> duration;
    std::unique_ptr<icu::NumberFormat> percent;
    std::unique_ptr<icu::NumberFormat> whole;
    std::unique_ptr<icu::NumberFormat> oneDecimal;
    std::array<std::unique_ptr<icu::SimpleDateFormat>, 5> times;

    explicit Formatters(const std::string& id) {
        const icu::Locale locale(id.c_str());
        UErrorCode status = U_ZERO_ERROR;
        duration = std::make_unique<icu::MeasureFormat>(locale, UMEASFMT_WIDTH_NARROW, status);
        if (U_FAILURE(status)) {
            duration.reset();
        }
        status = U_ZERO_ERROR;
        percent.reset(icu::NumberFormat::createPercentInstance(locale, status));
        if (U_SUCCESS(status) && percent) {
            percent->setMaximumFractionDigits(0);
        } else {
            percent.reset();
        }
        status = U_ZERO_ERROR;
        whole.reset(icu::NumberFormat::createInstance(locale, status));
        if (U_SUCCESS(status) && whole) {
            whole->setMaximumFractionDigits(0);
        } else {
            whole.reset();
        }
        status = U_ZERO_ERROR;
        oneDecimal.reset(icu::NumberFormat::createInstance(locale, status));
        if (U_SUCCESS(status) && oneDecimal) {
            oneDecimal->setMinimumFractionDigits(1);
            oneDecimal->setMaximumFractionDigits(1);
            oneDecimal->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
        } else {
            oneDecimal.reset();
        }

        status = U_ZERO_ERROR;
        const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status) || !patterns) {
            return;
        }
        // "j" is the locale's own hour: h with AM/PM where it keeps a 12-hour clock, H else.
        constexpr std::array<const char*, 5> skeletons = {"jm", "j", "EEE", "d", "jms"};
        for (std::size_t i = 0; i < skeletons.size(); ++i) {
            status = U_ZERO_ERROR;
            const icu::UnicodeString pattern =
                patterns->getBestPattern(icu::UnicodeString(skeletons[i]), status);
            if (U_FAILURE(status)) {
                continue;
            }
            auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
            if (U_FAILURE(status)) {
                continue;
            }
            // Times arrive as wall-clock fields; they are written as if in GMT, so ICU's
            // zone data never second-guesses the calendar that produced them.
            format->setTimeZone(*icu::TimeZone::getGMT());
            times[i] = std::move(format);
        }
    }
};

const Formatters& formattersFor(const std::string& identifier) {
    thread_local std::unordered_map<std::string, std::unique_ptr<Formatters>> made;
    auto& slot = made[identifier];
    if (!slot) {
        slot = std::make_unique<Formatters>(identifier);
    }
    return *slot;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::optional<std::string> formatNumber(const icu::NumberFormat* format, double value) {
    if (format == nullptr) {
        return std::nullopt;
    }
    icu::UnicodeString out;
    format->format(value, out);
    return utf8(out);
}

} // namespace

DisplayLocale::DisplayLocale(std::string identifier) : identifier_(icuIdentifier(identifier)) {}

DisplayLocale DisplayLocale::current() {
    // The pages' times and dates follow LC_TIME; the charts and dials beside them do too.
    return DisplayLocale(UserLocale::name(UserLocale::Category::time));
}

std::string DisplayLocale::minutes(std::int64_t minutes) const {
    if (minutes < 1) {
        return "0m";
    }
    // Whole hours and minutes by division: no product that could overflow.
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    const auto& formatters = formattersFor(identifier_);
    if (formatters.duration) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Measure parts[2] = {
            icu::Measure(icu::Formattable(hours), icu::MeasureUnit::createHour(status), status),
            icu::Measure(icu::Formattable(rest), icu::MeasureUnit::createMinute(status), status)};
        const int first = hours > 0 ? 0 : 1;
        const int count = rest > 0 ? 2 - first : 1 - first;
        icu::UnicodeString out;
        icu::FieldPosition position;
        formatters.duration->formatMeasures(parts + first, count, out, position, status);
        if (U_SUCCESS(status)) {
            return utf8(out);
        }
    }
    std::string text;
    if (hours > 0) {
        text = std::to_string(hours) + "h";
    }
    if (rest > 0) {
        text += (text.empty() ? "" : " ") + std::to_string(rest) + "m";
    }
    return text;
}

// Without ICU's data for the locale the texts fall back to plain C-locale digits.
std::string DisplayLocale::percent(double fraction) const {
    return formatNumber(formattersFor(identifier_).percent.get(), fraction)
        .value_or(Text::format("%.0f%%", fraction * 100));
}

std::string DisplayLocale::wholeNumber(double value) const {
    return formatNumber(formattersFor(identifier_).whole.get(), value)
        .value_or(Text::format("%.0f", value));
}

std::string DisplayLocale::oneDecimal(double value) const {
    return formatNumber(formattersFor(identifier_).oneDecimal.get(), value)
        .value_or(Text::format("%.1f", value));
}

std::string DisplayLocale::time(const DateComponents& local, TimeText text) const {
    if (!local.year || !local.month || !local.day) {
        return {};
    }
    const std::int64_t days = daysFromCivil(*local.year, static_cast<unsigned>(*local.month),
                                            static_cast<unsigned>(*local.day));
    const double seconds = static_cast<double>(days) * 86400 + local.hour.value_or(0) * 3600.0 +
                           local.minute.value_or(0) * 60.0 + local.second.value_or(0);
    const auto& format = formattersFor(identifier_).times[static_cast<std::size_t>(text)];
    if (!format) {
        return {};
    }
    icu::UnicodeString out;
    format->format(seconds * 1000.0, out);
    return utf8(out);
}

std::string formatMinutes(std::int64_t minutes, const DisplayLocale& locale) {
    return locale.minutes(minutes);
}

} // namespace larkvale
