#include "Platform/Qt/QtNetworkAvailability.h"

#include <QNetworkInformation>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

// Whatever this machine offers: with a backend the value follows its reachability, without
// one the network counts as available, since nothing could ever say it came back.
TEST(QtNetworkAvailability, FollowsQtsReachabilityOrCountsAsAvailableWithoutABackend) {
    const QtNetworkAvailability network;
    const auto* information = QNetworkInformation::instance();
    EXPECT_EQ(network.isWatching(), information != nullptr);
    if (information == nullptr) {
        EXPECT_TRUE(network.isAvailable().value());
        return;
    }
    EXPECT_EQ(network.isAvailable().value(),
              information->reachability() != QNetworkInformation::Reachability::Disconnected);
}

} // namespace
} // namespace larkvale
