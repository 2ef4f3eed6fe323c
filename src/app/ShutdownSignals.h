#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace orvane {

// Turns SIGINT and SIGTERM into an orderly end while it exists: the analysis tool the studio runs
// is stopped first (asked to terminate, killed after a grace period) and the hidden partial files
// of unfinished exports are removed, then the studio ends as
// killed by that signal, so a shell or a service manager sees what it asked for. Needs the event
// loop to run, which every window or automation run does while it waits. One per process.
class ShutdownSignals : public QObject {
public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;

    // For work that runs without the event loop: whether SIGINT or SIGTERM came, checked between
    // steps, and the same orderly end once the step in hand is finished.
    static bool received();
    static void endIfReceived();

private:
    void endOnSignal();
    static void endBy(int number);

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orvane
