#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Support/DerivedMinuteStoreContract.h"
#include "Support/EventStoreContract.h"
#include "Support/LogStoreContract.h"

#include <gtest/gtest.h>
#include <memory>

namespace larkvale {
namespace {

// Memory is the storage: every open() hands out the one store.
template <class Store> struct InMemoryFactory {
    std::shared_ptr<Store> store = std::make_shared<Store>();
    std::shared_ptr<Store> open() { return store; }
};

struct InMemoryDerivedFactory {
    std::shared_ptr<InMemoryDerivedMinuteStore> store;
    std::shared_ptr<InMemoryDerivedMinuteStore> open(const Calendar& calendar) {
        if (!store) {
            store = std::make_shared<InMemoryDerivedMinuteStore>(calendar);
        }
        return store;
    }
};

using EventFactory = InMemoryFactory<InMemoryEventStore>;
using MinuteFactory = InMemoryFactory<InMemorySessionMinuteStore>;

using Logs =
    ::testing::Types<contract::EventLog<EventFactory>, contract::SessionMinuteLog<MinuteFactory>>;

INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, LogStoreContract, Logs, contract::LogNames);
INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, EventStoreContract, ::testing::Types<EventFactory>);
INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, DerivedMinuteStoreContract,
                               ::testing::Types<InMemoryDerivedFactory>);

} // namespace
} // namespace larkvale
