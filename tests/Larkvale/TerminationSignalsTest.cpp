#include "Larkvale/TerminationSignals.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

// A main thread busy elsewhere reads nothing while signals keep coming; the handler must
// neither block on the full socket (the process would hang for good) nor leave its errno
// behind for the code it interrupted.
TEST(TerminationSignals, ASignalFloodNeverBlocksTheHandlerAndStillQuits) {
    int argc = 1;
    char name[] = "TerminationSignalsTest";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TerminationSignals termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&] { ++requests; });

    errno = EDOM;
    for (int i = 0; i < 20000; ++i) {
        ::raise(i % 2 == 0 ? SIGTERM : SIGHUP);
    }
    EXPECT_EQ(errno, EDOM);

    QCoreApplication::processEvents();
    EXPECT_GE(requests, 1);
}

} // namespace
} // namespace larkvale
