#pragma once

#include "Core/PurposeOverrideStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace larkvale::testing {

/// What every PurposeOverrideStore does. A store joins with
///     INSTANTIATE_TYPED_TEST_SUITE_P(Name, PurposeOverrideStoreContract, Backing);
/// where `Backing` is default-constructible and `std::shared_ptr<PurposeOverrideStore>
/// open()` opens a store over the same stored data on every call.
template <class Backing> class PurposeOverrideStoreContract : public ::testing::Test {
protected:
    Backing backing;
};

TYPED_TEST_SUITE_P(PurposeOverrideStoreContract);

TYPED_TEST_P(PurposeOverrideStoreContract, NothingStoredLoadsTheEmptyTable) {
    EXPECT_EQ(this->backing.open()->load(), PurposeTable::empty());
}

TYPED_TEST_P(PurposeOverrideStoreContract, ASaveReplacesWhatTheNextStoreLoads) {
    const PurposeTable overrides(
        {{"Mail", PurposeEntry({.percentages = {{Purpose::plan, 70}, {Purpose::communicate, 20}},
                                .anyPercentage = 5,
                                .isKeepAwake = true})},
         {"Caf\u00e9 Radio", PurposeEntry::only(Purpose::entertainment, true)}},
        {{"docs.example.com", PurposeEntry::only(Purpose::learn, false)}});
    this->backing.open()->save(overrides);
    EXPECT_EQ(this->backing.open()->load(), overrides);

    const PurposeTable later({}, {{"example.com", PurposeEntry::any()}});
    this->backing.open()->save(later);
    EXPECT_EQ(this->backing.open()->load(), later);
}

REGISTER_TYPED_TEST_SUITE_P(PurposeOverrideStoreContract, NothingStoredLoadsTheEmptyTable,
                            ASaveReplacesWhatTheNextStoreLoads);

} // namespace larkvale::testing
