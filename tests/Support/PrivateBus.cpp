#include "Support/PrivateBus.h"

#include "Support/ChildProcess.h"

#include <sys/stat.h>

namespace larkvale::Support {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view busConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateBus::PrivateBus() {
    const auto sockets = directory_ / "bus";
    std::filesystem::create_directories(sockets);
    ::chmod(sockets.c_str(), 0700);
    std::string configuration(busConfiguration);
    configuration.replace(configuration.find("@DIR@"), 5, sockets.string());
    TemporaryDirectory::put(directory_ / "bus.conf", configuration);
    const std::string log = (directory_ / "bus.log").string();

    Pipe address;
    daemon_ = spawn({"dbus-daemon", "--config-file=" + (directory_ / "bus.conf").string(),
                     "--nofork", "--nopidfile", "--nosyslog", "--print-address=1"},
                    environmentWith({}), -1, address.write, log);
    address.closeWrite();
    if (daemon_ < 0) {
        problem_ = "dbus-daemon could not be started (is the dbus-daemon package installed?)";
        return;
    }
    address_ = readLine(address.read, 15s);
    if (address_.empty()) {
        problem_ = "dbus-daemon did not report its address: " + TemporaryDirectory::contentsOf(log);
        stopProcess(daemon_);
    }
}

PrivateBus::~PrivateBus() {
    stopProcess(daemon_);
}

} // namespace larkvale::Support
