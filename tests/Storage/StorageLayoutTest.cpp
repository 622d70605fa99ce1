#include "Storage/StorageLayout.h"

#include "Platform/Uuid.h"
#include "Storage/DeviceIdentity.h"
#include "Storage/StorageModule.h"
#include "Support/FileMode.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using Support::TemporaryDirectory;

bool isFreshIdentifier(const std::string& identifier) {
    return identifier.size() == 36 && Uuid::parse(identifier) &&
           Uuid::parse(identifier)->string() == identifier;
}

TEST(StorageLayout, NamesEveryFileInsideTheDirectoryWithoutTouchingTheDisk) {
    const StorageLayout layout("/nowhere/Larkvale");
    EXPECT_EQ(layout.directory, "/nowhere/Larkvale");
    EXPECT_EQ(layout.eventsURL(), "/nowhere/Larkvale/events.jsonl");
    EXPECT_EQ(layout.minutesURL(), "/nowhere/Larkvale/minutes.jsonl");
    EXPECT_EQ(layout.eventsOrderURL(), "/nowhere/Larkvale/events-order.json");
    EXPECT_EQ(layout.minutesOrderURL(), "/nowhere/Larkvale/minutes-order.json");
    EXPECT_EQ(layout.derivedDirectory(), "/nowhere/Larkvale/derived");
    EXPECT_EQ(layout.settingsURL(), "/nowhere/Larkvale/settings.json");
    EXPECT_EQ(layout.purposeOverridesURL(), "/nowhere/Larkvale/purpose-overrides.json");
    EXPECT_EQ(layout.deviceIdentifierURL(), "/nowhere/Larkvale/device-identifier");
    EXPECT_EQ(layout.syncStateURL(), "/nowhere/Larkvale/sync-state.json");
    EXPECT_EQ(layout.tokenURL(), "/nowhere/Larkvale/access-token");
    EXPECT_FALSE(fs::exists("/nowhere"));
}

TEST(DeviceIdentity, StoredTextIsTrimmedAtItsEndsOnly) {
    const TemporaryDirectory directory;
    const StorageLayout layout(directory.path());
    for (const auto& [stored, expected] :
         {std::pair{"ABC-123\n", "ABC-123"}, std::pair{" \t my  device \r\n", "my  device"}}) {
        TemporaryDirectory::put(layout.deviceIdentifierURL(), stored);
        EXPECT_EQ(DeviceIdentity::resolve(layout), expected);
        EXPECT_EQ(TemporaryDirectory::contentsOf(layout.deviceIdentifierURL()), stored);
    }
}

TEST(DeviceIdentity, BlankOrDamagedFileIsReplacedByANewIdentifier) {
    for (const std::string damaged : {" \n\t\n", "", "\xFF\xFE"}) {
        const TemporaryDirectory directory;
        const StorageLayout layout(directory.path());
        TemporaryDirectory::put(layout.deviceIdentifierURL(), damaged);

        const std::string identifier = DeviceIdentity::resolve(layout);
        EXPECT_TRUE(isFreshIdentifier(identifier)) << identifier;
        EXPECT_EQ(TemporaryDirectory::contentsOf(layout.deviceIdentifierURL()), identifier);
    }
}

TEST(DeviceIdentity, MissingFileIsCreatedInAPrivateDirectoryAndReadBackLater) {
    const Support::Umask umask(022);
    const TemporaryDirectory directory;
    const StorageLayout layout(directory / "Application Support" / "Larkvale");

    const std::string identifier = DeviceIdentity::resolve(layout);
    EXPECT_TRUE(isFreshIdentifier(identifier)) << identifier;
    EXPECT_EQ(TemporaryDirectory::contentsOf(layout.deviceIdentifierURL()), identifier);
    EXPECT_EQ(Support::modeOf(layout.directory), 0700u);
    EXPECT_EQ(Support::modeOf(directory / "Application Support"), 0700u);
    EXPECT_EQ(DeviceIdentity::resolve(layout), identifier);
}

TEST(DeviceIdentity, UnwritableDirectoryStillGivesAnIdentifierButANewOneEachLaunch) {
    const TemporaryDirectory directory;
    TemporaryDirectory::put(directory / "a file", "");
    const StorageLayout layout(directory / "a file" / "Larkvale");

    const std::string first = DeviceIdentity::resolve(layout);
    const std::string second = DeviceIdentity::resolve(layout);
    EXPECT_TRUE(isFreshIdentifier(first));
    EXPECT_TRUE(isFreshIdentifier(second));
    EXPECT_NE(first, second);
}

TEST(DeviceIdentity, EachStorageDirectoryKeepsItsOwnIdentifierForTheProcess) {
    const TemporaryDirectory directory;
    const StorageLayout first(directory / "first");
    const StorageLayout other(directory / "other");
    fs::create_directories(other.directory);
    TemporaryDirectory::put(other.deviceIdentifierURL(), "OTHER-DEVICE\n");

    const std::string identifier = DeviceIdentity::identifier(first);
    EXPECT_EQ(DeviceIdentity::identifier(other), "OTHER-DEVICE");
    EXPECT_EQ(DeviceIdentity::identifier(StorageLayout(directory / "first/")), identifier);
    EXPECT_EQ(TemporaryDirectory::contentsOf(first.deviceIdentifierURL()), identifier);

    // Resolved once per directory: a later change of the file is not seen by this process.
    TemporaryDirectory::put(first.deviceIdentifierURL(), "CHANGED");
    EXPECT_EQ(DeviceIdentity::identifier(first), identifier);
}

TEST(StorageModule, DescribesItselfAndTellsTheCompositionRootWhatItMustHonour) {
    EXPECT_EQ(StorageModule::name, "Storage");
    EXPECT_EQ(StorageModule::publicSurface.size(), 30u);
    EXPECT_TRUE(StorageModule::publicSurface.front().starts_with("StorageLayout"));
    for (const auto line : StorageModule::publicSurface) {
        EXPECT_TRUE(!line.empty() && (line.front() != ' ' || line.starts_with("    "))) << line;
    }
    EXPECT_EQ(StorageModule::compositionRootRequirements,
              (std::array<std::string_view, 3>{
                  "Call SettingsController.flush() on termination so a debounced settings save "
                  "is written",
                  "Share one EventLogFile and one SessionMinuteLogFile instance; rewrites lock per",
                  "    instance"}));
}

} // namespace
} // namespace larkvale
