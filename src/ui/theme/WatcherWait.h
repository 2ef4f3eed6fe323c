#pragma once

class QFutureWatcherBase;

namespace orvane {

// Blocks until `watcher` has finished and the work its finished signal starts (a view taking in
// pictures, then asking for the next batch) has run too; for tests and snapshots.
void waitForWatcher(QFutureWatcherBase& watcher);

} // namespace orvane
