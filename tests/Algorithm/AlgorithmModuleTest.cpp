#include "Algorithm/AlgorithmModule.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(AlgorithmModule, EveryLineNamesAnOperationOrContinuesOne) {
    EXPECT_EQ(AlgorithmModule::name, "Algorithm");
    EXPECT_TRUE(AlgorithmModule::publicSurface.front().starts_with("AlgorithmVersion"));
    for (const auto line : AlgorithmModule::publicSurface) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), '\t');
        EXPECT_TRUE(line.front() != ' ' || line.starts_with("    "));
    }
}

} // namespace
} // namespace larkvale
