#include "Pages/Support/PagesSupportModule.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

// The array's size is written by hand: a short list would leave empty lines at its end.
TEST(PagesSupportModule, EveryLineNamesAnOperationOrContinuesOne) {
    EXPECT_EQ(PagesSupportModule::name, "PagesSupport");
    for (const auto line : PagesSupportModule::publicSurface) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(line.empty());
        EXPECT_TRUE(line.front() != ' ' || line.starts_with("    "));
    }
}

} // namespace
} // namespace larkvale
