#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySettingsStore.h"
#include "Support/PurposeOverrideStoreContract.h"
#include "Support/SettingsStoreContract.h"

#include <gtest/gtest.h>
#include <memory>

namespace larkvale::testing {
namespace {

// Memory outlives no process: every open() hands out the one store.
template <class Store, class Protocol> struct SharedInMemory {
    std::shared_ptr<Store> store = std::make_shared<Store>();
    std::shared_ptr<Protocol> open() { return store; }
};

using InMemorySettings = SharedInMemory<InMemorySettingsStore, SettingsStore>;
using InMemoryOverrides = SharedInMemory<InMemoryPurposeOverrideStore, PurposeOverrideStore>;

INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, SettingsStoreContract, InMemorySettings);
INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, PurposeOverrideStoreContract, InMemoryOverrides);

} // namespace
} // namespace larkvale::testing
