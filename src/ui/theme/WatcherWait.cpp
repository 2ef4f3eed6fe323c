/*
 * Blocks until a future watcher has finished and its queued signals have been delivered and
 * handled.
 */
#include "WatcherWait.h"

#include <QCoreApplication>
#include <QFutureWatcher>

namespace orvane {

void waitForWatcher(QFutureWatcherBase& watcher)
{
    do {
        watcher.waitForFinished();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    } while (watcher.isRunning());
}

} // namespace orvane
