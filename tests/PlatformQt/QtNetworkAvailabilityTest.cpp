#include "Platform/Qt/QtNetworkAvailability.h"

#include <QNetworkInformation>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

// Whatever this machine offers: with a backend the value follows its reachability, without
// one the network counts as available, since nothing could ever say it came back.
TEST(QtNetworkAvailability, FollowsQtsReachabilityOrCountsAsAvailableWithoutABackend) {
    const QtNetworkAvailability network;
    const bool watching = network.isWatching(); // the first question opens the module
    const auto* information = QNetworkInformation::instance();
    EXPECT_EQ(watching, information != nullptr);
    if (information == nullptr) {
        EXPECT_TRUE(network.isAvailable().value());
        return;
    }
    EXPECT_EQ(network.isAvailable().value(),
              information->reachability() != QNetworkInformation::Reachability::Disconnected);
}

TEST(QtNetworkAvailability, WithoutItsModuleTheNetworkCountsAsAvailable) {
    const QtNetworkAvailability network("/nonexistent/liblarkvale-qtnetwork.so");
    EXPECT_FALSE(network.isWatching());
    EXPECT_TRUE(network.isAvailable().value());
}

} // namespace
} // namespace larkvale
