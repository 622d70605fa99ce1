#include "Storage/SettingsFile.h"

#include "ReportLog.h"
#include "Storage/PurposeOverridesFile.h"
#include "Support/FileSizeLimit.h"
#include "Support/PurposeOverrideStoreContract.h"
#include "Support/SettingsStoreContract.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

std::string fixture(const char* name) {
    return TemporaryDirectory::contentsOf(fs::path(LARKVALE_TEST_FIXTURES) / name);
}

class SettingsFileTest : public ::testing::Test {
protected:
    TemporaryDirectory directory;
    ReportLog reports;
    SettingsFile file{directory / "storage", reports.reporter()};
};

TEST_F(SettingsFileTest, SavesOneSortedKeyALine) {
    EXPECT_TRUE(fs::is_directory(directory / "storage"));
    EXPECT_EQ(file.fileURL(), directory / "storage" / "settings.json");
    AppSettings settings;
    settings.idleMinutes = 10;
    settings.blocklistTerms = {"bank", "a/b"};
    settings.disabledEventTypes = {EventType::video, EventType::titleChanges};
    settings.accountUpsellDismissedAt = dateFromUnixSeconds(1717243512);
    settings.hasSeenPastDayPreview = true;
    file.save(settings);
    EXPECT_EQ(TemporaryDirectory::contentsOf(file.fileURL()), fixture("settings.json"));
    EXPECT_EQ(file.load(), settings);
}

TEST_F(SettingsFileTest, LoadsWhatItCanAndReportsWhatItCannot) {
    AppSettings idleTen;
    idleTen.idleMinutes = 10;
    AppSettings blocklistOnly;
    blocklistOnly.blocklistTerms = {"bank"};
    const struct {
        const char* stored;
        AppSettings expected;
        std::vector<std::string> reports;
    } cases[] = {
        {R"({"idleMinutes":10})", idleTen, {}},
        {R"({"idleMinutes":10,"disabledEventTypes":["hologram"],"future":1})", idleTen, {}},
        {R"({"idleMinutes":"ten","blocklistTerms":["bank"]})",
         blocklistOnly,
         {"SettingsFile: settings with unreadable keys"}},
        {"not json", {}, {"SettingsFile: settings file unreadable"}},
        {"[]", {}, {"SettingsFile: settings file unreadable"}},
    };
    for (const auto& c : cases) {
        ReportLog caseReports;
        SettingsFile caseFile(directory.path(), caseReports.reporter());
        TemporaryDirectory::put(caseFile.fileURL(), c.stored);
        EXPECT_EQ(caseFile.load(), c.expected) << c.stored;
        EXPECT_EQ(caseReports.names(), c.reports) << c.stored;
        for (const auto& name : caseReports.names()) {
            EXPECT_EQ(caseReports.stackTraceOf(name).find("bank"), std::string::npos)
                << "reports name keys, never the user's terms";
        }
    }
    EXPECT_EQ(file.load(), AppSettings()) << "no file";
    EXPECT_TRUE(reports.names().empty()) << "a missing file is a first run, not a failure";
}

TEST_F(SettingsFileTest, AFailedSaveKeepsThePreviousFile) {
    AppSettings settings;
    settings.blocklistTerms = {"bank"};
    file.save(settings);
    const auto before = directory.snapshot();
    {
        const Support::FileSizeLimit full(8);
        file.save(AppSettings());
    }
    EXPECT_EQ(directory.snapshot(), before);
}

TEST(PurposeOverridesFile, ReadsTheUsersTableOrNothing) {
    const TemporaryDirectory directory;
    PurposeOverridesFile file(directory / "storage");
    EXPECT_EQ(file.fileURL(), directory / "storage" / "purpose-overrides.json");
    const struct {
        const char* stored;
        PurposeTable expected;
    } cases[] = {
        {R"({"apps":{"Xcode":{"percentages":{"build":100}}}})",
         PurposeTable({{"Xcode", PurposeEntry::only(Purpose::build, false)}}, {})},
        {R"({"hosts":{"docs.rs":{"percentages":{"learn":80},"anyPercentage":20}}})",
         PurposeTable({}, {{"docs.rs", PurposeEntry({.percentages = {{Purpose::learn, 80}},
                                                     .anyPercentage = 20})}})},
        {R"({"apps":[]})", PurposeTable::empty()},
        {"not json", PurposeTable::empty()},
    };
    for (const auto& c : cases) {
        TemporaryDirectory::put(file.fileURL(), c.stored);
        EXPECT_EQ(file.load(), c.expected) << c.stored;
    }

    file.save(PurposeTable({}, {{"github.com", PurposeEntry::only(Purpose::build, false)}}));
    EXPECT_EQ(TemporaryDirectory::contentsOf(file.fileURL()), fixture("purpose-overrides.json"));
}

// The shared contracts, on real files: every open() is a new file object over one directory.
struct SettingsFiles {
    TemporaryDirectory directory;
    ReportLog reports;
    std::shared_ptr<SettingsStore> open() {
        return std::make_shared<SettingsFile>(directory.path(), reports.reporter());
    }
};

struct PurposeOverridesFiles {
    TemporaryDirectory directory;
    std::shared_ptr<PurposeOverrideStore> open() {
        return std::make_shared<PurposeOverridesFile>(directory.path());
    }
};

} // namespace

namespace testing {
INSTANTIATE_TYPED_TEST_SUITE_P(SettingsFile, SettingsStoreContract, SettingsFiles);
INSTANTIATE_TYPED_TEST_SUITE_P(PurposeOverridesFile, PurposeOverrideStoreContract,
                               PurposeOverridesFiles);
} // namespace testing

} // namespace larkvale
