#include "LogFiles.h"
#include "Support/EventStoreContract.h"
#include "Support/LogStoreContract.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using LogFileTesting::EventLogFileFactory;
using LogFileTesting::SessionMinuteLogFileFactory;

using FileLogContracts = ::testing::Types<contract::EventLog<EventLogFileFactory>,
                                          contract::SessionMinuteLog<SessionMinuteLogFileFactory>>;

// The factories read in chunks of 256 bytes, so the contract's few rows span several steps.
INSTANTIATE_TYPED_TEST_SUITE_P(LogFile, LogStoreContract, FileLogContracts, contract::LogNames);
INSTANTIATE_TYPED_TEST_SUITE_P(LogFile, EventStoreContract, ::testing::Types<EventLogFileFactory>);

} // namespace
} // namespace larkvale
