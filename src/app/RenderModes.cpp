#include "RenderModes.h"

#include "ClipFramePlan.h"
#include "HighlightThumbnails.h"
#include "LaunchFileOpening.h"
#include "PngFrameWriter.h"
#include "ShutdownSignals.h"
#include "StudioStills.h"
#include "StudioViewModel.h"
#include "StudioWorkspaceView.h"
#include "TemporaryOutputFile.h"
#include "TrackPortraits.h"
#include "WorkspaceImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <malloc.h>

namespace orvane {
namespace {

constexpr int kClipScale = 1;
constexpr int kSnapshotScale = 2;
constexpr double kCameraLeadInSeconds = 1.5;
constexpr int kLargeBufferBytes = 64 * 1024 * 1024;

// 1.5 s into the first segment of that camera, when the episode has one.
std::optional<double> cameraPlayhead(const StudioProject& project, qint64 camera)
{
    for (const CameraSwitchSegment& segment : project.cameraSegments)
        if (segment.camera == camera)
            return segment.start + kCameraLeadInSeconds;
    return std::nullopt;
}

// Applies what the view model has queued (layout requests of scroll areas) and draws the workspace,
// once every camera file decoded beside the recording shows the playhead.
QImage renderFrame(const StudioViewModel& viewModel, StudioWorkspaceView& view, int scale)
{
    viewModel.waitForCameraPictures();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return renderWidgetImage(view, scale);
}

int reportFailures(const QStringList& failures)
{
    QTextStream errors(stderr);
    for (const QString& failure : failures)
        errors << "orvane: " << failure << Qt::endl;
    return failures.isEmpty() ? 0 : 1;
}

int runClip(const RenderRequest& request, StudioViewModel& viewModel, StudioWorkspaceView& view)
{
    const QString& directory = request.outputPath;
    if (!QDir().mkpath(directory))
        return reportFailures({QStringLiteral("could not create directory %1").arg(directory)});
    // Frames a killed run left half written go before new ones are written beside them.
    TemporaryOutputFile::removeStalePartials(QFile::encodeName(directory).toStdString());

    // Only changes what the workspace shows; no clock runs.
    viewModel.setIsPlaying(true);
    PngFrameWriter writer;
    const qint64 count = clipFrameCount(request.frames);
    // No event loop runs here, so a signal is looked for between frames.
    for (qint64 index = 0; index < count && !writer.stopped() && !ShutdownSignals::received(); ++index) {
        viewModel.setPlayheadSeconds(clipFramePlayhead(request.startSeconds, request.endSeconds, request.frames, index));
        writer.write(renderFrame(viewModel, view, kClipScale), clipFramePath(directory, index));
    }
    const QStringList failures = writer.finish();
    ShutdownSignals::endIfReceived();
    return reportFailures(failures);
}

int runSnapshot(const RenderRequest& request, const StudioViewModel& viewModel, StudioWorkspaceView& view)
{
    // A still shows the recording's pictures that are decoded in the background: the cards'
    // thumbnails and the tracks' portraits.
    for (auto* thumbnails : view.findChildren<HighlightThumbnails*>())
        thumbnails->waitForPictures();
    for (auto* portraits : view.findChildren<TrackPortraits*>())
        portraits->waitForPictures();
    // One large picture: its rows are compressed in bands on every core.
    const QImage still = renderFrame(viewModel, view, kSnapshotScale);
    if (const auto failure = PngFrameWriter::writeNow(still, request.outputPath, QThread::idealThreadCount()))
        return reportFailures({QString::fromStdString(failure->message)});
    return 0;
}

} // namespace

int runRenderRequest(const RenderRequest& request, const std::optional<LaunchFile>& launchFile)
{
    // Every frame allocates a few same-sized multi-megabyte buffers (picture, filtered rows, PNG).
    // Served from the heap they are reused; mapped afresh each time, their page faults cost more
    // than the drawing.
    mallopt(M_MMAP_THRESHOLD, kLargeBufferBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBufferBytes);
    preloadStudioStills();
    StudioViewModel viewModel;
    viewModel.setIsHeadlessSnapshot(true);
    if (launchFile && !openLaunchFileAndWait(viewModel, *launchFile)) {
        // A failed analysis says only the tool's error number; its own reason goes beside it.
        QString failure = viewModel.statusMessage().value_or(QStringLiteral("could not open the file"));
        if (!viewModel.statusDetail().isEmpty()) failure += QStringLiteral(" \u2014 ") + viewModel.statusDetail();
        return reportFailures({failure});
    }
    viewModel.setCropMode(request.cropMode);
    if (request.camera)
        if (const auto playhead = cameraPlayhead(viewModel.project(), *request.camera))
            viewModel.setPlayheadSeconds(*playhead);

    // Shown off screen so every part lays itself out as in the window (scroll areas decide their bars
    // on show); no event loop runs, so nothing paints except the renders asked for below.
    StudioWorkspaceView view(viewModel);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(StudioWorkspaceView::kDefaultWidth, StudioWorkspaceView::kDefaultHeight);
    view.show();

    if (request.kind == RenderKind::clip)
        return runClip(request, viewModel, view);
    return runSnapshot(request, viewModel, view);
}

} // namespace orvane
