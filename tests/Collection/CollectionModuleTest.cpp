#include "Collection/CollectionModule.h"

#include "CollectionInfra/CollectionInfraModule.h"

#include <gtest/gtest.h>
#include <span>
#include <string_view>

namespace larkvale {
namespace {

TEST(CollectionModules, EveryLineNamesAnOperationOrContinuesOne) {
    const struct {
        std::string_view name;
        std::string_view expected;
        std::span<const std::string_view> surface;
        std::string_view first;
    } modules[] = {
        {CollectionInfraModule::name, "CollectionInfra", CollectionInfraModule::publicSurface,
         "Collector"},
        {CollectionModule::name, "Collection", CollectionModule::publicSurface, "ActivityLogger"},
    };
    for (const auto& module : modules) {
        EXPECT_EQ(module.name, module.expected);
        EXPECT_TRUE(module.surface.front().starts_with(module.first)) << module.name;
        for (const auto line : module.surface) {
            SCOPED_TRACE(line);
            EXPECT_FALSE(line.empty());
            EXPECT_LE(line.size(), 100U);
            EXPECT_TRUE(line.front() != ' ' || line.starts_with("    "));
        }
    }
}

} // namespace
} // namespace larkvale
