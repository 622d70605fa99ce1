#pragma once

#include "Core/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace larkvale::testing {

/// What every SettingsStore does. A store joins with
///     INSTANTIATE_TYPED_TEST_SUITE_P(Name, SettingsStoreContract, Backing);
/// where `Backing` is default-constructible and `std::shared_ptr<SettingsStore> open()`
/// opens a store over the same stored data on every call (a fresh object where the data
/// outlives it, as a file does), so a test can check what a later run reads back.
template <class Backing> class SettingsStoreContract : public ::testing::Test {
protected:
    Backing backing;
};

TYPED_TEST_SUITE_P(SettingsStoreContract);

TYPED_TEST_P(SettingsStoreContract, NothingStoredLoadsTheDefaults) {
    const auto settings = this->backing.open()->load();
    EXPECT_EQ(settings, AppSettings());
    EXPECT_EQ(settings.idleMinutes, 3);
    EXPECT_TRUE(settings.blocklistTerms.empty());
    EXPECT_FALSE(settings.hasSeenPastDayPreview);
}

TYPED_TEST_P(SettingsStoreContract, ASaveReplacesWhatTheNextStoreLoads) {
    AppSettings settings;
    settings.idleMinutes = 0;
    settings.blocklistTerms = {" Bank\n", "caf\u00e9", "", "bank"};
    settings.disabledEventTypes = {EventType::video, EventType::windowSwitches};
    settings.disabledContextMetrics = {ContextMetric::charactersAdded};
    settings.hasSeenAccessibilityExplainer = true;
    settings.accountUpsellDismissedAt = dateFromUnixSeconds(1717243512);
    settings.hasOptedOutOfAccountUpsell = true;
    settings.hasSeenPastDayPreview = false;
    this->backing.open()->save(settings);
    EXPECT_EQ(this->backing.open()->load(), settings);

    // Replaced whole: a value the new settings leave at its default does not survive.
    AppSettings later;
    later.blocklistTerms = {"zoom"};
    const auto store = this->backing.open();
    store->save(later);
    EXPECT_EQ(store->load(), later);
    EXPECT_EQ(this->backing.open()->load(), later);
}

REGISTER_TYPED_TEST_SUITE_P(SettingsStoreContract, NothingStoredLoadsTheDefaults,
                            ASaveReplacesWhatTheNextStoreLoads);

} // namespace larkvale::testing
