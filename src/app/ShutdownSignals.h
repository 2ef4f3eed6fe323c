#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace orvane {

// Turns SIGINT and SIGTERM into an orderly end while it exists: the analysis tool the studio runs
// is stopped first (asked to terminate, killed after a grace period), then the studio ends as
// killed by that signal, so a shell or a service manager sees what it asked for. Needs the event
// loop to run, which every window or automation run does while it waits. One per process.
class ShutdownSignals : public QObject {
public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;

private:
    void endOnSignal();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orvane
