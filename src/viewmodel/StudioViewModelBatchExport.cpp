// Export All Highlights: every highlight of the episode as its own vertical clip, one after another
// in the background, into one folder.
#include "StudioViewModel.h"

#include "ClipExportJob.h"
#include "FileNameText.h"
#include "ExportDestinationCheck.h"
#include "TemporaryOutputFile.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <memory>

namespace orvane {
namespace {

// exportProgress moves in thousandths of each clip.
constexpr int kStepsPerClip = 1000;

// Reported by the batch as it goes: a clip starting, or a clip done with or without an error.
struct BatchEvent {
    int index = 0;
    bool finished = false;
    QString fileName;
    std::optional<QString> error;
};

// The three watcher lambdas share one tally through a shared_ptr. count is set before the run
// starts; written and failed rise only on finished events.
struct BatchTally {
    int count = 0;
    int written = 0;
    int failed = 0;
};

// The one-based number is zero-padded to at least two digits. Index 0 gives "01-" and index 11
// gives "12-"; index 99 gives "100-", since the width only sets a minimum.
QString numberedFileName(int index, const std::optional<ViralHookClip>& hook)
{
    return QStringLiteral("%1-").arg(index + 1, 2, 10, QLatin1Char('0')) + clipFileName(hook);
}

// Runs on a pool thread and posts two results per clip, a start event and then a finished one, so
// resultReadyAt sees them in order. The progress range is 1000 steps per clip: for 3 clips it is 0
// to 3000.
void runBatchExport(QPromise<BatchEvent>& promise, const std::vector<ClipExportJob>& jobs,
                    const ExportCancelFlag& cancel)
{
    const int count = static_cast<int>(jobs.size());
    promise.setProgressRange(0, kStepsPerClip * count);
    // The flag is checked before each clip, so a cancel between clips stops the loop before the
    // next start event.
    for (int index = 0; index < count && !cancel->load(); ++index) {
        const ClipExportJob& job = jobs[static_cast<std::size_t>(index)];
        const QString fileName = fileNameText(job.destination);
        promise.addResult(BatchEvent{index, false, fileName, std::nullopt});
        const ExportProgress progress = [&promise, &cancel, index](double fraction) {
            // Progress is the clip's base plus its share. For example, clip index 2 at fraction
            // 0.25 reports 2000 + 250 = 2250.
            promise.setProgressValue(index * kStepsPerClip + static_cast<int>(std::lround(fraction * kStepsPerClip)));
            // Returns false once the cancel flag is set. This is the answer runClipExportJob gets
            // on each progress report.
            return !cancel->load();
        };
        const Result<ExportReceipt> result = runClipExportJob(job, progress);
        // Returning here skips the finished event, so the tally counts this clip as neither
        // written nor failed.
        if (cancel->load()) {
            // A clip stopped half-way is neither written nor failed.
            return;
        }
        promise.addResult(BatchEvent{index, true, fileName,
                                     result ? std::nullopt
                                            : std::optional<QString>(QString::fromStdString(result.error().message))});
    }
}

} // namespace

void StudioViewModel::exportAllHighlights()
{
    // A cancelled folder dialog returns without a status or batchExportFinished. An empty
    // highlight list, by contrast, emits batchExportFinished(0, 0).
    const auto folder = services().dialogs->chooseFolder(QStringLiteral("Export All Highlights"));
    if (!folder) {
        return;
    }
    const std::vector<ViralHookClip>& hooks = project().hooks;
    if (hooks.empty()) {
        showStatus(QStringLiteral("No highlights to export"));
        emit batchExportFinished(0, 0);
        return;
    }
    // Files an export that was killed left half written in that folder go first.
    TemporaryOutputFile::removeStalePartials(std::filesystem::absolute(*folder));
    std::vector<ClipExportJob> jobs;
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        const QString name = numberedFileName(static_cast<int>(i), hooks[i]);
        // The path is the chosen folder plus the numbered name, encoded for the file system.
        ClipExportJob job = makeClipExportJob(*this, hooks[i], *folder / QFile::encodeName(name).toStdString(), false);
        // A refused destination is stored in the job rather than ending the loop, so every
        // highlight still gets a job.
        if (const Status free = checkExportDestination(job.destination, exportInputs()); !free) {
            job.refused = free.error();
        }
        jobs.push_back(std::move(job));
    }

    // The flag joins runningExports_ so cancelExport reaches it. The finished handler must hand it
    // back through endCancellableExport.
    const ExportCancelFlag cancel = beginCancellableExport();
    auto tally = std::make_shared<BatchTally>();
    tally->count = static_cast<int>(jobs.size());
    setIsProcessing(true);
    setExportProgress(0.0);

    auto* watcher = new QFutureWatcher<BatchEvent>(this);
    // value runs from 0 to 1000 × count, so the quotient runs from 0 to 1. count is at least 1
    // here because empty hook lists returned earlier.
    connect(watcher, &QFutureWatcher<BatchEvent>::progressValueChanged, this, [this, tally](int value) {
        setExportProgress(static_cast<double>(value) / (kStepsPerClip * tally->count));
    });
    // at indexes results in the order the batch added them, so a clip's start event is always read
    // before its finished event.
    connect(watcher, &QFutureWatcher<BatchEvent>::resultReadyAt, this, [this, watcher, tally](int at) {
        const BatchEvent event = watcher->resultAt(at);
        if (!event.finished) {
            showStatus(QStringLiteral("Exporting %1 of %2\u2026").arg(event.index + 1).arg(tally->count));
        } else if (event.error) {
            ++tally->failed;
            showStatus(QStringLiteral("Export error: %1: %2").arg(event.fileName, *event.error));
        } else {
            ++tally->written;
        }
    });
    const QString folderName = QDir::toNativeSeparators(QFile::decodeName(folder->c_str()));
    // The captured cancel pointer keeps the flag readable after endCancellableExport drops it from
    // runningExports_. A cancelled run reports "Export cancelled" with whatever counts were
    // reached.
    connect(watcher, &QFutureWatcher<BatchEvent>::finished, this, [this, watcher, cancel, tally, folderName] {
        watcher->deleteLater();
        endCancellableExport(cancel);
        const QString counts = QStringLiteral("%1 written, %2 failed").arg(tally->written).arg(tally->failed);
        showStatus(cancel->load() ? QStringLiteral("Export cancelled: ") + counts
                                  : QStringLiteral("Exported highlights to %1: ").arg(folderName) + counts);
        setIsProcessing(false);
        setExportProgress(0.0);
        emit batchExportFinished(tally->written, tally->failed);
    });
    // The jobs are moved into the run, so the background thread works from this snapshot and not
    // from project(). cancel is shared with the handlers.
    watcher->setFuture(QtConcurrent::run(runBatchExport, std::move(jobs), cancel));
}

} // namespace orvane
