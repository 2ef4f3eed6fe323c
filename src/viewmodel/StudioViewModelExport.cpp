// Export commands: the selected highlight as a vertical HEVC clip (in the background) and the whole
// episode as an FCPXML or XMEML timeline (on the spot).
#include "StudioViewModel.h"

#include "AtomicFile.h"
#include "ClipExportJob.h"
#include "ProjectSession.h"
#include "FileNameText.h"
#include "FcpxmlWriter.h"
#include "PunchInFraming.h"
#include "TemporaryOutputFile.h"
#include "TimelineEpisodeFiles.h"
#include "VideoToolboxExporter.h"
#include "WriteFileAtomically.h"
#include "XmemlWriter.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <cstdio>
#include <vector>

namespace orvane {
namespace {

constexpr const char* kMovieFilter = "MPEG-4 Movie (*.mp4)";
constexpr const char* kXmemlFilter = "XML Document (*.xml)";
constexpr const char* kFcpxmlFilter = "Final Cut Pro XML (*.fcpxml)";
constexpr const char* kPremiereName = "orvane-multicam-premiere.xml";
constexpr const char* kFinalCutName = "orvane-multicam.fcpxml";
// The sample episode's nominal recording; timelines of the sample point at it.
constexpr const char* kSampleRecording = "/Volumes/Studio/Ep148-4K-MultiCam.mp4";
// This one frame size is given both to the episode files and to the FCPXML document.
constexpr int kFcpxmlWidth = 1920;
constexpr int kFcpxmlHeight = 1080;
// exportProgress moves in thousandths.
constexpr int kProgressSteps = 1000;


// %.0f rounds to a whole number, so 29.6 fps shows as "30".
QString savedClipMessage(const std::filesystem::path& destination, double fpsAchieved)
{
    char fps[64] = {};
    std::snprintf(fps, sizeof fps, "%.0f", fpsAchieved);
    return QStringLiteral("Saved %1 (%2 fps local)").arg(fileNameText(destination), QString::fromLatin1(fps));
}

using ExportOutcome = std::optional<Result<ExportReceipt>>;

// Adds exactly one result. The finished handler treats an empty outcome as an error with no
// message.
void runClipExport(QPromise<ExportOutcome>& promise, const ClipExportJob& job, const ExportCancelFlag& cancel)
{
    promise.setProgressRange(0, kProgressSteps);
    // cancel is copied into the callback, which keeps the flag alive for as long as the callback
    // exists.
    const ExportProgress progress = [&promise, cancel](double fraction) {
        promise.setProgressValue(static_cast<int>(std::lround(fraction * kProgressSteps)));
        return !cancel->load();
    };
    promise.addResult(runClipExportJob(job, progress));
}

// Without speaker following, the timeline is one segment on camera 1 from 0 to the episode's end.
std::vector<CameraSwitchSegment> timelineSegments(const StudioProject& project, bool followSpeakers)
{
    if (followSpeakers) {
        return project.cameraSegments;
    }
    return {CameraSwitchSegment("SPEAKER_00", 1, "Cam 1", 0.0, project.durationSeconds, project.durationSeconds, "")};
}

// A recording without pictures has no frame rate; its timeline counts at the default project
// rate and says the source has no video. A source at an NTSC rate keeps its exact rate.
TimelineRate timelineRateOf(const StudioProject& project)
{
    // A frame rate of 0 or less counts as no video and falls back to the default project's rate.
    return timelineRateForFps(project.fps > 0.0 ? project.fps : StudioProject{}.fps);
}

// Framings are filled only for punch-in on a source with video. There is one per segment, in
// segment order.
TimelineOptions timelineOptions(const StudioProject& project, const std::vector<CameraSwitchSegment>& segments,
                                bool punchIn, const SpeakerFaces& faces)
{
    TimelineOptions options;
    options.sourceHasVideo = project.fps > 0.0;
    if (punchIn && options.sourceHasVideo) {
        options.framings.reserve(segments.size());
        for (const CameraSwitchSegment& segment : segments) {
            options.framings.push_back(punchInFraming(segment, faces));
        }
    }
    return options;
}

} // namespace

// Lists every path an export may not write over; checkExportDestination compares destinations
// against it.
std::vector<ExportInput> StudioViewModel::exportInputs() const
{
    std::vector<ExportInput> inputs;
    if (project().sourceURL) {
        inputs.push_back({*project().sourceURL, "the source recording"});
    }
    if (project().cleanAudioURL) {
        inputs.push_back({*project().cleanAudioURL, "the cleaned voice track"});
    }
    if (analysisFolder_) {
        inputs.push_back({*analysisFolder_, "the analysis folder"});
    }
    // The project holds the analysis and every edit; its backup is the only copy of the last save.
    if (session_ && session_->file) {
        inputs.push_back({*session_->file, "the open project"});
        inputs.push_back({session_->file->string() + projectSaveOptions().backupSuffix.value_or(""), "the open project's backup"});
    }
    // Anything written there could be evicted with the analyses.
    inputs.push_back({analysisCache_.root(), "the studio's analysis cache"});
    return inputs;
}

// A refused destination is returned unchanged. Stale partial files are removed from the
// destination's folder only after the check passes.
Status StudioViewModel::clearDestination(const std::filesystem::path& destination) const
{
    if (Status free = checkExportDestination(destination, exportInputs()); !free) {
        return free;
    }
    TemporaryOutputFile::removeStalePartials(std::filesystem::absolute(destination).parent_path());
    return Done{};
}

void StudioViewModel::exportSelectedClipHEVC()
{
    // There may be no selected highlight; clipFileName and makeClipExportJob take the optional as
    // is.
    const std::optional<ViralHookClip> hook = selectedHook();
    const auto destination =
        services().dialogs->saveFile(clipFileName(hook), QString::fromLatin1(kMovieFilter));
    if (!destination) {
        return;
    }
    if (const Status free = clearDestination(*destination); !free) {
        showStatus(QStringLiteral("Export error: ") + QString::fromStdString(free.error().message));
        return;
    }
    const ClipExportJob job = makeClipExportJob(*this, hook, *destination, true);
    const ExportCancelFlag cancel = beginCancellableExport();

    setIsProcessing(true);
    showStatus(QStringLiteral("Exporting %1 vertical clip\u2026").arg(QString::fromUtf8(label(job.mode).data())));
    setExportProgress(0.0);

    // Owned by the view model through its Qt parent and deleted once it has reported, so a view
    // model that goes away first never hears from it.
    auto* watcher = new QFutureWatcher<ExportOutcome>(this);
    connect(watcher, &QFutureWatcher<ExportOutcome>::progressValueChanged, this,
            [this](int value) { setExportProgress(static_cast<double>(value) / kProgressSteps); });
    // This is worked out before the job is copied into the handler and the run.
    const bool measuresRecording = job.source.has_value();
    connect(watcher, &QFutureWatcher<ExportOutcome>::finished, this,
            [this, watcher, cancel, job, measuresRecording] {
        // The result is read before the watcher is scheduled for deletion.
        const ExportOutcome outcome = watcher->result();
        watcher->deleteLater();
        endCancellableExport(cancel);
        // A cancel wins over the outcome, so a clip stopped half-way is reported only as
        // cancelled.
        if (cancel->load()) {
            showStatus(QStringLiteral("Export cancelled"));
        } else if (outcome && outcome->ok()) {
            // The achieved frame rate is kept only when the job has a source recording.
            if (measuresRecording) keepExportFps(outcome->value().fpsAchieved);
            showStatus(clipSavedStatus(job, savedClipMessage(job.destination, outcome->value().fpsAchieved)));
        } else {
            const QString reason = outcome ? QString::fromStdString(outcome->error().message) : QString();
            showStatus(QStringLiteral("Export error: ") + reason);
        }
        setIsProcessing(false);
        setExportProgress(0.0);
    });
    // The job and flag are copied into the run, so the background thread does not touch the view
    // model's state.
    watcher->setFuture(QtConcurrent::run(runClipExport, job, cancel));
}

void StudioViewModel::exportXML(bool premiere)
{
    const auto destination = services().dialogs->saveFile(
        QString::fromLatin1(premiere ? kPremiereName : kFinalCutName),
        QString::fromLatin1(premiere ? kXmemlFilter : kFcpxmlFilter));
    if (!destination) {
        return;
    }
    const StudioProject& episode = project();
    const auto failed = [this](const QString& reason) { showStatus(QStringLiteral("XML write failed: ") + reason); };
    if (const Status free = clearDestination(*destination); !free) {
        failed(QString::fromStdString(free.error().message));
        return;
    }
    // A NaN or infinite rate is refused. A rate of 0 passes and is treated later as a source with
    // no video.
    if (!std::isfinite(episode.fps)) {
        failed(QStringLiteral("the project's frame rate (%1) is not a finite number").arg(episode.fps));
        return;
    }
    // A project with no source URL points its timeline at the sample recording.
    const std::filesystem::path source = episode.sourceURL.value_or(std::filesystem::path(kSampleRecording));
    const std::vector<CameraSwitchSegment> segments = timelineSegments(episode, enableSortformer());
    const TimelineRate rate = timelineRateOf(episode);
    TimelineOptions options = timelineOptions(episode, segments, punchInCuts(), speakerFaces_);
    addEpisodeFiles(options, episode.sources, kFcpxmlWidth, kFcpxmlHeight, rate);
    // The cut is planned over the whole episode. keptPieces are set only when the plan removes
    // something; otherwise the full timeline stays.
    if (tightenCuts() || !episode.deletedWords.empty()) {
        const TightenedCut cut = planTightenedCut(0.0, episode.durationSeconds, episode.words, episode.cameraSegments,
                                                  clipCutSettings(episode, tightenCuts()));
        if (cut.cutsAnything()) {
            options.keptPieces = cut.pieces;
        }
    }
    const Result<std::string> document =
        premiere ? buildPremiereXMEML(episode.title, source, episode.durationSeconds, rate, segments, episode.hooks,
                                      options)
                 : buildFCPXML(episode.title, source, episode.durationSeconds, kFcpxmlWidth, kFcpxmlHeight, rate,
                               segments, episode.hooks, options);
    if (!document) {
        failed(QString::fromStdString(document.error().message));
        return;
    }
    // Written beside the destination and moved over it only when complete: a full disk keeps the
    // earlier file.
    if (const Status written = writeFileAtomically(*destination, *document); !written) {
        failed(QString::fromStdString(written.error().message));
        return;
    }
    // The counts are the camera segments and hooks written into the document.
    showStatus(QStringLiteral("Saved %1 (%2 cam cuts, %3 hook markers)")
                   .arg(fileNameText(*destination))
                   .arg(segments.size())
                   .arg(episode.hooks.size()));
}

} // namespace orvane

namespace orvane {

// Each export gets its own flag. Only the first of the running exports changes isExporting.
ExportCancelFlag StudioViewModel::beginCancellableExport()
{
    auto flag = std::make_shared<std::atomic_bool>(false);
    runningExports_.push_back(flag);
    if (runningExports_.size() == 1) {
        emit isExportingChanged();
    }
    return flag;
}

// Removes the flag by pointer. isExportingChanged fires when the last running export ends.
void StudioViewModel::endCancellableExport(const ExportCancelFlag& flag)
{
    std::erase(runningExports_, flag);
    if (runningExports_.empty()) {
        emit isExportingChanged();
    }
}

// Every running export is flagged at once. Each flag is removed by its own finished handler, not
// here.
void StudioViewModel::cancelExport()
{
    for (const ExportCancelFlag& flag : runningExports_) {
        flag->store(true);
    }
}

} // namespace orvane
