#include "AutomationRun.h"

#include "StudioDialogs.h"
#include "StudioViewModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <variant>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

constexpr int kExitFailedStep = 1;
constexpr int kExitUsage = 2;

const QStringList kValueFlags{"--import", "--open", "--hook", "--mode", "--export-vertical", "--export-fcpxml",
                              "--export-xmeml"};
const QStringList kSwitchFlags{"--reanalyse"};

constexpr const char* kUsage =
    "Usage: orvane [--import VIDEO | --open PROJECT.orvane] [--reanalyse] [--hook RANK] [--mode single|split|wide]\n"
    "              [--export-vertical OUT.mp4] [--export-fcpxml OUT.fcpxml] [--export-xmeml OUT.xml]\n"
    "\n"
    "Runs the studio without a window, for scripts that process a season of episodes.\n"
    "The steps run in this order, each as the matching command of the studio would:\n"
    "  --import VIDEO            import VIDEO and analyse it locally, or reopen its project file\n"
    "                            (VIDEO.orvane) when that still fits the recording; without\n"
    "                            --import or --open the built-in sample episode is used\n"
    "  --open PROJECT.orvane     open a saved project (its analysis and edits)\n"
    "  --reanalyse               analyse the recording again even when its project file fits;\n"
    "                            with --open, the edits that still fit are kept\n"
    "  --hook RANK               select the highlight ranked RANK (default: the first)\n"
    "  --mode single|split|wide  framing of the vertical clip: Single 9:16, Split 2-Up or Wide\n"
    "                            (default: single)\n"
    "  --export-vertical OUT.mp4 write the selected highlight as a 1080x1920 HEVC clip\n"
    "  --export-fcpxml OUT.fcpxml  write the episode as an FCPXML 1.11 timeline (Final Cut Pro)\n"
    "  --export-xmeml OUT.xml    write the episode as an XMEML 5 timeline (Premiere Pro, Resolve)\n"
    "  --help                    show this text\n"
    "\n"
    "Every status message is printed on its own line. Exit status: 0 when every step succeeded,\n"
    "1 when a step failed (the run stops there), 2 for a bad command line.\n";

struct AutomationRequest {
    std::optional<std::filesystem::path> video;
    std::optional<std::filesystem::path> project;
    bool reanalyse = false;
    std::optional<qint64> hookRank;
    CropFramingMode mode = CropFramingMode::single916;
    std::optional<std::filesystem::path> verticalClip;
    std::optional<std::filesystem::path> fcpxml;
    std::optional<std::filesystem::path> xmeml;
    bool help = false;
};

void printLine(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

std::filesystem::path absolutePath(const QString& text)
{
    return std::filesystem::absolute(std::filesystem::path(QFile::encodeName(text).toStdString()));
}

std::optional<CropFramingMode> modeFromWord(const QString& word)
{
    if (word == "single") {
        return CropFramingMode::single916;
    }
    if (word == "split") {
        return CropFramingMode::split2Up;
    }
    if (word == "wide") {
        return CropFramingMode::wide;
    }
    return std::nullopt;
}

// The request, or the sentence that says what is wrong with the command line.
std::variant<AutomationRequest, QString> parseRequest(const QStringList& args)
{
    AutomationRequest request;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            request.help = true;
            continue;
        }
        if (flag == "--reanalyse") {
            request.reanalyse = true;
            continue;
        }
        if (!kValueFlags.contains(flag)) {
            return QStringLiteral("Unknown argument %1").arg(flag);
        }
        if (i + 1 >= args.size()) {
            return QStringLiteral("%1 needs a value").arg(flag);
        }
        const QString value = args[++i];
        if (flag == "--import") {
            request.video = absolutePath(value);
        } else if (flag == "--open") {
            request.project = absolutePath(value);
        } else if (flag == "--hook") {
            bool ok = false;
            request.hookRank = value.toLongLong(&ok);
            if (!ok) {
                return QStringLiteral("--hook needs a whole number, not %1").arg(value);
            }
        } else if (flag == "--mode") {
            const auto mode = modeFromWord(value);
            if (!mode) {
                return QStringLiteral("--mode is single, split or wide, not %1").arg(value);
            }
            request.mode = *mode;
        } else if (flag == "--export-vertical") {
            request.verticalClip = absolutePath(value);
        } else if (flag == "--export-fcpxml") {
            request.fcpxml = absolutePath(value);
        } else {
            request.xmeml = absolutePath(value);
        }
    }
    if (request.video && request.project) {
        return QStringLiteral("--import and --open cannot be used together");
    }
    if (request.reanalyse && !request.video && !request.project) {
        return QStringLiteral("--reanalyse needs --import or --open");
    }
    return request;
}

// Answers the open dialog with the video to import and each save dialog with the path of the
// export being run.
class AnsweredDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString&) override { return video; }
    std::optional<std::filesystem::path> saveFile(const QString&, const QString&) override { return destination; }

    std::optional<std::filesystem::path> video;
    std::optional<std::filesystem::path> destination;
};

// Lets queued work start, then runs the event loop until the view model is no longer busy.
void waitUntilIdle(StudioViewModel& model)
{
    QCoreApplication::processEvents();
    if (!model.isProcessing()) {
        return;
    }
    QEventLoop loop;
    QObject::connect(&model, &StudioViewModel::isProcessingChanged, &loop, [&] {
        if (!model.isProcessing()) {
            loop.quit();
        }
    });
    loop.exec();
}

bool reportsSaved(const StudioViewModel& model)
{
    return model.statusMessage().value_or(QString()).startsWith(QStringLiteral("Saved "));
}

class AutomationSession {
public:
    explicit AutomationSession(const AutomationRequest& request)
        : request_(request), dialogs_(std::make_shared<AnsweredDialogs>()), model_(StudioServices{dialogs_, {}, {}, {}})
    {
        QObject::connect(&model_, &StudioViewModel::statusMessageChanged, &model_, [this] {
            if (model_.statusMessage()) {
                printLine(stdout, *model_.statusMessage());
            }
        });
    }

    int run()
    {
        const bool ok = openProject() && importVideo() && selectHook() && frame() &&
                        exportTo(request_.verticalClip, [this] { model_.exportSelectedClipHEVC(); }) &&
                        exportTo(request_.fcpxml, [this] { model_.exportXML(false); }) &&
                        exportTo(request_.xmeml, [this] { model_.exportXML(true); });
        return ok ? 0 : kExitFailedStep;
    }

private:
    bool openProject()
    {
        if (!request_.project) {
            return true;
        }
        if (!model_.openProject(*request_.project)) {
            return false;
        }
        if (!request_.reanalyse) {
            return true;
        }
        model_.reanalyseEpisode();
        waitUntilIdle(model_);
        // A failed analysis keeps the project as it was; exporting it as re-analysed would be wrong.
        return model_.statusMessage().value_or(QString()).startsWith(QStringLiteral("Analyzed locally"));
    }

    bool importVideo()
    {
        if (!request_.video) {
            return true;
        }
        model_.setReuseCachedAnalysis(!request_.reanalyse);
        dialogs_->video = request_.video;
        model_.openVideoPanel();
        waitUntilIdle(model_);
        // A failed analysis keeps the earlier episode; exporting it instead would be wrong.
        return model_.project().sourceURL == request_.video;
    }

    bool selectHook()
    {
        if (!request_.hookRank) {
            return true;
        }
        for (const ViralHookClip& hook : model_.project().hooks) {
            if (hook.rank == *request_.hookRank) {
                model_.selectHook(hook);
                return true;
            }
        }
        printLine(stderr, QStringLiteral("No highlight ranked %1").arg(*request_.hookRank));
        return false;
    }

    bool frame()
    {
        model_.setCropMode(request_.mode);
        return true;
    }

    template <typename Command>
    bool exportTo(const std::optional<std::filesystem::path>& destination, Command command)
    {
        if (!destination) {
            return true;
        }
        dialogs_->destination = destination;
        model_.setStatusMessage(std::nullopt);
        command();
        waitUntilIdle(model_);
        return reportsSaved(model_);
    }

    AutomationRequest request_;
    std::shared_ptr<AnsweredDialogs> dialogs_;
    StudioViewModel model_;
};

} // namespace

bool isAutomationRequest(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h" || kSwitchFlags.contains(args[i]) ||
            (kValueFlags.contains(args[i]) && args[i] != "--mode")) {
            return true;
        }
    }
    return false;
}

int runAutomation(const QStringList& args)
{
    const auto parsed = parseRequest(args);
    if (const auto* problem = std::get_if<QString>(&parsed)) {
        printLine(stderr, *problem);
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const AutomationRequest& request = std::get<AutomationRequest>(parsed);
    if (request.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // FFmpeg's progress chatter would drown the status lines.
    av_log_set_level(AV_LOG_ERROR);
    return AutomationSession(request).run();
}

} // namespace orvane
