#include "Components/DisplayLocale.h"
#include "Pages/DateFormatter.h"
#include "Pages/Locale.h"
#include "Pages/NumberText.h"
#include "PagesFixtures.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/Text.h"
#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace pages_fixtures;

TEST(Locale, TakesPosixAndIcuNamesAndFollowsTheEnvironment) {
    EXPECT_EQ(Locale("de_DE.UTF-8").identifier(), "de_DE");
    EXPECT_EQ(Locale("de-DE").identifier(), "de_DE");
    // The C locale reads as the components read it: US English, digits grouped.
    EXPECT_EQ(Locale("C").identifier(), "en_US");
    EXPECT_EQ(Locale("C.UTF-8").identifier(), "en_US");
    EXPECT_EQ(NumberText::grouped(668822, Locale("C")), "668,822");
    EXPECT_EQ(Locale("tr_TR").language(), "tr");

    // An empty variable counts as unset.
    const Support::ScopedEnvironment all("LC_ALL", "");
    const Support::ScopedEnvironment time("LC_TIME", "de_DE.UTF-8");
    const Support::ScopedEnvironment numbers("LC_NUMERIC", "");
    const Support::ScopedEnvironment text("LC_CTYPE", "tr_TR.UTF-8");
    const Support::ScopedEnvironment lang("LANG", "en_US.UTF-8");
    using Category = Locale::Category;
    EXPECT_EQ(Locale::current(Category::time).identifier(), "de_DE");
    EXPECT_EQ(Locale::current(Category::numbers).identifier(), "en_US");
    EXPECT_EQ(Locale::current(Category::text).identifier(), "tr_TR");
    {
        const Support::ScopedEnvironment overriding("LC_ALL", "fr_FR.UTF-8");
        for (const Category category : {Category::time, Category::numbers, Category::text}) {
            EXPECT_EQ(Locale::current(category).identifier(), "fr_FR");
        }
    }
    // The charts and dials follow the same locale as the pages' times.
    EXPECT_EQ(DisplayLocale::current().identifier(), "de_DE");
    const Support::ScopedEnvironment noLang("LANG", "");
    EXPECT_EQ(Locale::current(Category::numbers).identifier(), "en_US");
}

TEST(DateFormatter, SkeletonsFollowTheLocaleOnTheCalendarsWallClock) {
    const Locale english("en_US");
    const Locale german("de_DE");
    // 15:05 in New York is 19:05 UTC before the March change and 20:05 on the day after it.
    const Date march4 = at(2025, 3, 4, 15, 5);
    const Date march10 = at(2025, 3, 10, 15, 5);
    const struct {
        const char* skeleton;
        Date date;
        const char* english;
        const char* german;
    } cases[] = {
        {"MMMd", march4, "Mar 4", "4. März"},
        {"EEEMMMd", march4, "Tue, Mar 4", "Di., 4. März"},
        {"MMMMy", march4, "March 2025", "März 2025"},
        {"jmm", march4, "3:05 PM", "15:05"},
        {"jmm", march10, "3:05 PM", "15:05"},
        {"j", at(2025, 3, 10, 0, 30), "12 AM", "00 Uhr"},
        {"j", at(2025, 3, 9, 3), "3 AM", "03 Uhr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skeleton);
        EXPECT_EQ(plainSpaces(DateFormatter(c.skeleton, english).string(c.date, newYork())),
                  c.english);
        EXPECT_EQ(DateFormatter(c.skeleton, german).string(c.date, newYork()), c.german);
    }
    // The same instant on another calendar's clock.
    EXPECT_EQ(DateFormatter("jmm", german).string(march10, Calendar("Europe/Berlin")), "20:05");
    EXPECT_EQ(DateFormatter("jmm", german).string(march10, Calendar::utc()), "19:05");
}

TEST(DateFormatter, TheRepeatedAutumnHourReadsTheSameTwice) {
    const DateFormatter time("jmm", Locale("en_US"));
    const Date first = utc(2025, 11, 2, 5, 30);  // 01:30 daylight time
    const Date second = utc(2025, 11, 2, 6, 30); // 01:30 standard time
    EXPECT_EQ(time.string(first, newYork()), time.string(second, newYork()));
    EXPECT_EQ(plainSpaces(time.string(second, newYork())), "1:30 AM");
}

TEST(DateFormatter, AmPmWeekdaysAndTheShortTimeStyleComeFromTheLocale) {
    const DateFormatter english("jmm", Locale("en_US"));
    const DateFormatter german("jmm", Locale("de_DE"));
    EXPECT_EQ(english.amSymbol(), "AM");
    EXPECT_EQ(english.pmSymbol(), "PM");
    EXPECT_EQ(german.amSymbol(), "AM");
    EXPECT_EQ(plainSpaces(english.pattern()), "h:mm a");
    EXPECT_EQ(german.pattern(), "HH:mm");

    EXPECT_EQ(DateFormatter::weekdaySymbols(Locale("en_US"))[0], "Sunday");
    EXPECT_EQ(DateFormatter::weekdaySymbols(Locale("de_DE"))[1], "Montag");
    EXPECT_EQ(DateFormatter::weekdaySymbols(Locale("de_DE"))[6], "Samstag");

    const Date afternoon = at(2025, 3, 4, 15, 41);
    const DateFormatter shortEnglish = DateFormatter::shortTime(Locale("en_US"));
    EXPECT_EQ(plainSpaces(shortEnglish.string(afternoon, newYork())), "3:41 PM");
    EXPECT_EQ(DateFormatter::shortTime(Locale("de_DE")).string(afternoon, newYork()), "15:41");
}

TEST(NumberText, GroupsByTheLocaleWhileFixedTextsNeverDo) {
    EXPECT_EQ(NumberText::grouped(10000, Locale("en_US")), "10,000");
    EXPECT_EQ(NumberText::grouped(10001, Locale("de_DE")), "10.001");
    EXPECT_EQ(NumberText::grouped(999, Locale("de_DE")), "999");
    EXPECT_EQ(NumberText::grouped(-1234567, Locale("en_US")), "-1,234,567");

    // The desktop toolkit sets the C library's locale from the environment; texts written
    // with a fixed format keep their point.
    const ScopedLocale german("de_DE.UTF-8");
    if (!german.isActive()) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    ASSERT_EQ(ScopedLocale::printfOneDecimal(2.5), "2,5");
    EXPECT_EQ(Text::format("%.1f h", 2.5), "2.5 h");
    EXPECT_EQ(Text::formatFixed(2.25, 1), "2.2");
    EXPECT_EQ(NumberText::grouped(10000, Locale("en_US")), "10,000");
}

} // namespace
} // namespace larkvale
