#include "Pages/PagesModule.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(PagesModule, EveryLineNamesAnOperationOrContinuesOne) {
    EXPECT_EQ(PagesModule::name, "Pages");
    for (const auto line : PagesModule::publicSurface) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(line.empty());
        EXPECT_TRUE(line.front() != ' ' || line.starts_with("    "));
    }
}

} // namespace
} // namespace larkvale
