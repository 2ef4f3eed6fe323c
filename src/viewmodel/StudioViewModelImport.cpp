// Import and local analysis: the file dialogs (one recording, or the files of a multi-camera
// episode), the analysis tool run, and the copy-command action.
#include "StudioViewModel.h"

#include "AnalysisArguments.h"
#include "ByteSize.h"
#include "EpisodeFilesText.h"
#include "PlanMapping.h"
#include "ProjectSession.h"
#include "PlanReader.h"
#include "ProcessRunner.h"
#include "RecordingCheck.h"
#include "ShellQuote.h"
#include "ToolLocator.h"

#include <QFile>

#include <cerrno>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace orvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kImportDialogTitle = "Import Multi-Cam Podcast or Long Video";
constexpr const char* kMultiCameraDialogTitle = "Import Multi-Camera Episode";
constexpr const char* kPlaceholderVideoPath = "/path/to/podcast-4k.mp4";
constexpr const char* kPlanFileName = AnalysisCache::kPlanFileName;

QString pathText(const fs::path& path) { return QFile::decodeName(path.c_str()); }

// Which file a plan is, so a run's own plan is told from an earlier run's left in the same folder.
std::optional<std::pair<fs::file_time_type, std::uintmax_t>> planIdentity(const fs::path& file)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return std::nullopt;
    std::error_code error;
    return std::pair{fs::last_write_time(file, error), static_cast<std::uintmax_t>(status.st_ino)};
}

Result<std::string> readPlanFile(const fs::path& file)
{
    QFile plan(pathText(file));
    if (!plan.open(QIODevice::ReadOnly))
        return StudioError{"File", static_cast<std::int64_t>(plan.error()),
                           "The file \u201C" + std::string(kPlanFileName) + "\u201D couldn\u2019t be read: " +
                               plan.errorString().toStdString()};
    return plan.readAll().toStdString();
}

QString analyzedStatus(double asrRTFx)
{
    return QStringLiteral("Analyzed locally: %1\u00D7 RTFx \u00B7 0 B uploaded").arg(asrRTFx, 0, 'f', 1);
}

} // namespace

void StudioViewModel::openVideoPanel()
{
    const auto video = services().dialogs->openVideo(QString::fromUtf8(kImportDialogTitle));
    if (!video || video->empty()) return;
    // Started from the event loop, so the dialog's caller returns before the import begins.
    QMetaObject::invokeMethod(this, [this, file = *video] { importAndAnalyze(file); }, Qt::QueuedConnection);
}

void StudioViewModel::importAndAnalyze(const fs::path& video)
{
    importRecording(EpisodeFiles{video, {}, {}}, reuseCachedAnalysis_, {});
}

void StudioViewModel::openMultiCameraPanel()
{
    const auto files = services().dialogs->chooseEpisodeFiles(QString::fromUtf8(kMultiCameraDialogTitle));
    if (!files || files->recording.empty()) return;
    QMetaObject::invokeMethod(this, [this, chosen = *files] { importEpisode(chosen); }, Qt::QueuedConnection);
}

void StudioViewModel::importEpisode(const EpisodeFiles& files)
{
    if (const auto problem = episodeFilesProblem(files)) {
        showStatus(QStringLiteral("Not imported: %1").arg(QString::fromStdString(*problem)));
        return;
    }
    // The tool names every file by its absolute path; the set is compared with its plan that way.
    importRecording(files.severalFiles() ? normalEpisodeFiles(files) : files, reuseCachedAnalysis_, {});
}

void StudioViewModel::importRecording(const EpisodeFiles& files, bool reuseCache, const ProjectEdits& editsToKeep)
{
    const fs::path& video = files.recording;
    ProjectEdits keptEdits = editsToKeep;
    if (reuseCache && reopenCachedAnalysis(files, keptEdits)) return;

    // What plays now comes back if the analysis is cancelled.
    videoBeforeAnalysis_ = player_ ? project().sourceURL : std::nullopt;
    cleanAudioBeforeAnalysis_ = cleanAudioPlayer_ ? project().cleanAudioURL : std::nullopt;
    const std::uint64_t generation = ++analysisGeneration_;
    const auto stamp = stampRecording(video);

    setIsProcessing(true);
    showStatus(QStringLiteral("Analyzing locally (0 B uploaded)\u2026"));
    setAnalysisProgress(0.0);
    setAnalysisStage(QString());
    attachPlayer(video, std::nullopt);

    const auto tool = locateCLI();
    if (!tool) {
        // No analyser: the current project keeps its clips and figures under the video's name.
        StudioProject renamed = project();
        renamed.title = video.stem().string();
        renamed.sourceURL = video;
        installSession(nullptr);
        setProject(renamed);
        analysisFolder_.reset();
        showStatus(QStringLiteral("Loaded %1 \u2014 ready for local export").arg(pathText(video.filename())));
        endAnalysisRun();
        return;
    }

    // The recording's own folder in the analysis cache, where the project finds its cleaned track
    // again; the tool creates it.
    const fs::path outputDirectory = analysisCache_.folderFor(files);
    analysisRunFolder_ = outputDirectory;
    const QStringList arguments = analysisArguments(files, outputDirectory);
    const auto earlierPlan = planIdentity(outputDirectory / kPlanFileName);
    analysisRun_ = runProcess(*tool, arguments, [this, video, outputDirectory, generation, stamp, keptEdits, earlierPlan](
                                                    Result<QByteArray> run, const QString& toolErrorLine) {
        // A cancelled run has already put everything back; only its unfinished folder is left to drop.
        if (generation != analysisGeneration_) {
            AnalysisCache::discardIfIncomplete(outputDirectory);
            return;
        }
        // The tool's own reason goes with the status text, which stays as it is.
        const auto fail = [this, toolErrorLine](const StudioError& error) {
            showStatus(QStringLiteral("Loaded video locally (%1)").arg(QString::fromStdString(error.message)),
                       toolErrorLine);
            endAnalysisRun();
        };
        // A failed run keeps an earlier complete analysis of the recording; an unreadable plan is of no use.
        if (!run) {
            AnalysisCache::discardIfIncomplete(outputDirectory);
            return fail(run.error());
        }
        const fs::path planFile = outputDirectory / kPlanFileName;
        if (earlierPlan && planIdentity(planFile) == earlierPlan) {
            AnalysisCache::discardIfIncomplete(outputDirectory);
            return fail(StudioError{"File", ENOENT,
                                    "The file \u201C" + std::string(kPlanFileName) +
                                        "\u201D couldn\u2019t be read: the analysis tool did not write it"});
        }
        const auto bytes = readPlanFile(planFile);
        auto plan = bytes ? readAnalysisPlan(*bytes) : Result<CLIAnalyzePlan>(bytes.error());
        if (!plan) {
            AnalysisCache::discard(outputDirectory);
            return fail(plan.error());
        }
        analysisFolder_ = outputDirectory;
        AnalysisCache::markUsed(outputDirectory);
        analysisCache_.evict({outputDirectory});
        finishAnalysis(video, stamp.value_or(RecordingStamp{video, 0, 0, std::nullopt, std::nullopt}), std::move(plan).value(), keptEdits);
    });
    emit isAnalysingChanged();
}

void StudioViewModel::finishAnalysis(const fs::path& video, const RecordingStamp& stamp, CLIAnalyzePlan plan,
                                     const ProjectEdits& keptEdits)
{
    const double asrRTFx = plan.timings.asrRTFx;
    // The project file outlives the working directory, so the cleaned track is kept by its full path.
    if (plan.audioCleanup.cleanWav) {
        std::error_code error;
        const fs::path absolute = fs::absolute(fs::path(*plan.audioCleanup.cleanWav), error);
        if (!error) plan.audioCleanup.cleanWav = absolute.string();
    }
    auto session = std::make_unique<ProjectSession>();
    session->document.recording = stamp;
    session->document.plan = plan;
    session->base = mapPlanToProject(std::move(plan), video, project().metrics);
    session->document.edits = editsThatFit(keptEdits, session->base);
    // Analysing the same recording again keeps its look; a new project starts with the default one.
    const bool again = session_ && session_->document.recording.path == stamp.path;
    session->document.captionLook = again ? session_->document.captionLook : newProjectCaptionLook();
    session->file = projectFileFor(filesOfPlan(session->document.plan, video));
    installSession(std::move(session));

    attachPlayer(video, project().cleanAudioURL);
    const auto& hooks = project().hooks;
    setSelectedHookRank(hooks.empty() ? 1 : hooks.front().rank);
    setPlayheadSeconds(hooks.empty() ? 0.0 : hooks.front().start);
    // The paused player shows its first frame; move it to the playhead so the picture matches.
    if (player_) player_->seek(playheadSeconds());
    showStatus(analyzedStatus(asrRTFx) + refusedFilesText(project().refusedSources));
    saveNewProject();
    endAnalysisRun();
}

void StudioViewModel::endAnalysisRun()
{
    analysisRun_ = ProcessHandle();
    analysisRunFolder_.reset();
    emit analysisCacheChanged();
    // The transport bar shows the analysis's progress only while it runs; later work shows its own.
    setAnalysisStage(QString());
    setAnalysisProgress(0.0);
    setIsProcessing(false);
    emit isAnalysingChanged();
}

void StudioViewModel::cancelAnalysis()
{
    if (!analysisRun_.running()) return;
    analysisRun_.cancel();
    ++analysisGeneration_;
    // The episode was never replaced; only the player went ahead to the new recording.
    if (videoBeforeAnalysis_)
        attachPlayer(*videoBeforeAnalysis_, cleanAudioBeforeAnalysis_);
    else
        detachPlayer();
    showStatus(QStringLiteral("Analysis cancelled"));
    endAnalysisRun();
}

void StudioViewModel::clearAnalysisCache()
{
    std::vector<fs::path> keep;
    for (const auto* folder : {&analysisFolder_, &analysisRunFolder_})
        if (*folder) keep.push_back(**folder);
    const std::uint64_t before = analysisCache_.usedBytes();
    analysisCache_.clear(keep);
    const std::uint64_t after = analysisCache_.usedBytes();
    showStatus(QStringLiteral("Cleared the analysis cache: %1 freed, %2 kept for the open project")
                   .arg(QString::fromStdString(byteSizeText(before > after ? before - after : 0)),
                        QString::fromStdString(byteSizeText(after))));
    emit analysisCacheChanged();
}

void StudioViewModel::copyCLICommand()
{
    const EpisodeFiles files = project().sourceURL ? shownEpisodeFiles() : EpisodeFiles{kPlaceholderVideoPath, {}, {}};
    const QString command = QString::fromStdString(analysisCommandText(files));
    services().clipboard->setText(command);
    showStatus(QStringLiteral("Copied CLI command: ") + command);
}

std::optional<fs::path> StudioViewModel::locateCLI()
{
    return orvane::locateCLI(ToolLocatorEnvironment::fromProcess());
}

ProcessHandle StudioViewModel::runProcess(const fs::path& executable, const QStringList& args, ProcessCompletion completion)
{
    ProcessCallbacks callbacks;
    callbacks.progress = [this](const AnalysisProgress& report) {
        setAnalysisProgress(report.fraction);
        setAnalysisStage(QString::fromStdString(report.stage));
    };
    auto errorLine = std::make_shared<QString>();
    callbacks.errorLine = [errorLine](const std::string& line) { *errorLine = QString::fromStdString(line); };
    callbacks.finished = [completion = std::move(completion), errorLine](Result<QByteArray> outcome) {
        completion(std::move(outcome), *errorLine);
    };
    return orvane::runProcess(executable, args, this, std::move(callbacks));
}

} // namespace orvane
