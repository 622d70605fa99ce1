#include "Platform/Published.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {

TEST(Published, SetStoresBeforeNotifying) {
    Publisher<std::string> title("old");
    std::vector<std::string> seen;
    auto connection = title.changed.connect(
        [&](const std::string& value) { seen.push_back(value + "/" + title.value()); });

    title.set("new");

    EXPECT_EQ(title.value(), "new");
    EXPECT_EQ(seen, (std::vector<std::string>{"new/new"}));
}

TEST(Published, SetIfChangedNotifiesOnlyOnChange) {
    Publisher<int> count(1);
    int notifications = 0;
    auto connection = count.changed.connect([&](const int&) { ++notifications; });

    EXPECT_FALSE(count.setIfChanged(1));
    EXPECT_TRUE(count.setIfChanged(2));
    count.set(2); // set() always notifies

    EXPECT_EQ(count.value(), 2);
    EXPECT_EQ(notifications, 2);
}

} // namespace larkvale
