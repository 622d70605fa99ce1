#pragma once

#include "Support/PrivateBus.h"

#include <QDBusConnection>
#include <QString>
#include <gtest/gtest.h>

namespace larkvale {

/// A private session bus and a private stand-in for the system bus, with connections for the
/// adapter under test, for the scripted services and for a process that owns nothing.
struct DesktopBuses {
    Support::PrivateBus system;
    Support::PrivateBus session;

    /// Fails the test, naming what is missing, when a bus did not start.
    static void requireRunning(const Support::PrivateBus& bus) {
        ASSERT_TRUE(bus.isRunning()) << "this test needs a private D-Bus bus: " << bus.problem();
    }

    /// A new connection to `bus` under a name unique in this process.
    static QDBusConnection connect(const Support::PrivateBus& bus, const char* role) {
        static int made = 0;
        const QString name = QString("%1-%2").arg(role).arg(++made);
        return QDBusConnection::connectToBus(QString::fromStdString(bus.address()), name);
    }
};

} // namespace larkvale
