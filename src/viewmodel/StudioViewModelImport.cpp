// Import and local analysis: the file dialog, the analysis tool run, and the copy-command action.
#include "StudioViewModel.h"

#include "PlanMapping.h"
#include "PlanReader.h"
#include "ProcessRunner.h"
#include "ProcessorName.h"
#include "ShellQuote.h"
#include "ToolLocator.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace orvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kImportDialogTitle = "Import Multi-Cam Podcast or Long Video";
constexpr const char* kPlaceholderVideoPath = "/path/to/podcast-4k.mp4";
constexpr const char* kPlanFileName = "plan.json";

QString pathText(const fs::path& path) { return QFile::decodeName(path.c_str()); }

// A fresh folder name under the temporary directory; the tool creates it.
fs::path newOutputDirectory()
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return fs::path(QFile::encodeName(QDir::tempPath()).toStdString()) / ("tessaly-" + uuid.toStdString());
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
        setProject(renamed);
        showStatus(QStringLiteral("Loaded %1 \u2014 ready for local export").arg(pathText(video.filename())));
        setIsProcessing(false);
        return;
    }

    const fs::path outputDirectory = newOutputDirectory();
    const QStringList arguments{"analyze", pathText(video), "--out", pathText(outputDirectory), "--top", "6", "--json"};
    runProcess(*tool, arguments, [this, video, outputDirectory](Result<QByteArray> run) {
        const auto fail = [this](const StudioError& error) {
            showStatus(QStringLiteral("Loaded video locally (%1)").arg(QString::fromStdString(error.message)));
            setIsProcessing(false);
        };
        if (!run) return fail(run.error());
        const auto bytes = readPlanFile(outputDirectory / kPlanFileName);
        if (!bytes) return fail(bytes.error());
        auto plan = readAnalysisPlan(*bytes);
        if (!plan) return fail(plan.error());

        const double asrRTFx = plan->timings.asrRTFx;
        StudioProject imported = mapPlanToProject(std::move(plan).value(), video, project().metrics);
        imported.metrics.siliconLabel = thisMachineProcessorName();
        setProject(imported);
        attachPlayer(video, project().cleanAudioURL);
        const auto& hooks = project().hooks;
        setSelectedHookRank(hooks.empty() ? 1 : hooks.front().rank);
        setPlayheadSeconds(hooks.empty() ? 0.0 : hooks.front().start);
        // The paused player shows its first frame; move it to the playhead so the picture matches.
        player_->seek(playheadSeconds());
        showStatus(analyzedStatus(asrRTFx));
        setIsProcessing(false);
    });
}

void StudioViewModel::copyCLICommand()
{
    const std::string videoPath = project().sourceURL ? project().sourceURL->string() : kPlaceholderVideoPath;
    const QString command = QString::fromStdString(analysisCommandText(videoPath));
    services().clipboard->setText(command);
    showStatus(QStringLiteral("Copied CLI command: ") + command);
}

std::optional<fs::path> StudioViewModel::locateCLI()
{
    return orvane::locateCLI(ToolLocatorEnvironment::fromProcess());
}

void StudioViewModel::runProcess(const fs::path& executable, const QStringList& args, ProcessCompletion completion)
{
    ProcessCallbacks callbacks;
    callbacks.progress = [this](const AnalysisProgress& report) {
        setAnalysisProgress(report.fraction);
        setAnalysisStage(QString::fromStdString(report.stage));
    };
    callbacks.finished = std::move(completion);
    orvane::runProcess(executable, args, this, std::move(callbacks));
}

} // namespace orvane
