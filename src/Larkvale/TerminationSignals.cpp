#include "Larkvale/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace larkvale {

namespace {

// A signal handler may only do async-signal-safe work: it writes one byte to a socket
// that the event loop watches.
int signalSocket[2] = {-1, -1};

void onSignal(int) {
    // The write end never blocks: while the event loop is busy the socket fills after a few
    // hundred signals, and a handler stuck in write() would hang the process for good. A
    // byte already waiting asks for the quit just as well. The interrupted code keeps its
    // errno.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalSocket[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) {
        return;
    }
    ::fcntl(signalSocket[0], F_SETFL, ::fcntl(signalSocket[0], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // What a burst of signals left waiting, not one byte per wake-up.
        char bytes[256];
        [[maybe_unused]] auto read = ::read(signalSocket[1], bytes, sizeof bytes);
        Q_EMIT terminationRequested();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
    if (signalSocket[0] >= 0) {
        ::close(signalSocket[0]);
        ::close(signalSocket[1]);
        signalSocket[0] = signalSocket[1] = -1;
    }
}

} // namespace larkvale
