#include "ShutdownSignals.h"

#include "ProcessRunner.h"
#include "UnfinishedFiles.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {
namespace {

constexpr std::array kSignals{SIGINT, SIGTERM};

// Where the handler reports a signal; a signal handler can reach nothing but a global.
volatile sig_atomic_t signalWriteEnd = -1;
// The signal received, for work that runs without the event loop and looks between steps.
volatile sig_atomic_t receivedSignal = 0;

extern "C" void reportSignal(int number)
{
    const int saved = errno;
    receivedSignal = number;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (signalWriteEnd >= 0) {
        [[maybe_unused]] const auto written = write(signalWriteEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) != 0) {
        return;
    }
    signalWriteEnd = pipe_[0];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ShutdownSignals::endOnSignal);
    struct sigaction action {};
    action.sa_handler = reportSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        sigaction(number, &action, nullptr);
    }
}

ShutdownSignals::~ShutdownSignals()
{
    for (const int number : kSignals) {
        signal(number, SIG_DFL);
    }
    signalWriteEnd = -1;
    notifier_.reset();
    for (const int end : pipe_) {
        if (end >= 0) {
            close(end);
        }
    }
}

void ShutdownSignals::endOnSignal()
{
    unsigned char number = 0;
    if (read(pipe_[1], &number, 1) != 1) {
        return;
    }
    endBy(number);
}

bool ShutdownSignals::received() { return receivedSignal != 0; }

void ShutdownSignals::endIfReceived()
{
    if (receivedSignal != 0) {
        endBy(receivedSignal);
    }
}

void ShutdownSignals::endBy(int number)
{
    stopRunningProcesses();
    // No destructor runs past raise(): half-written exports and their temporary documents go now.
    UnfinishedFiles::removeAll();
    signal(number, SIG_DFL);
    raise(number);
}

} // namespace orvane
