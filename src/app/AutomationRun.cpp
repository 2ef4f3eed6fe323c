#include "AutomationRun.h"

#include "CaptionLook.h"
#include "CaptionOverlay.h"
#include "EpisodeFiles.h"
#include "MediaPlayerFactory.h"
#include "LaunchFileOpening.h"
#include "RenderRequest.h"
#include "StudioDialogs.h"
#include "StudioSettings.h"
#include "StudioViewModel.h"
#include "WaitUntilIdle.h"

#include <QFile>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

// Exit code for a step that failed, or for a bare launch file that failed its check; usage errors
// use the code below.
constexpr int kExitFailedStep = 1;
constexpr int kExitUsage = 2;

// Everything the command line asked for, already made absolute and checked, so the session itself
// never reads the command line.
struct AutomationRequest {
    // Holds the --import path, or the normalised recording when --angle or --sound files came with
    // it.
    std::optional<std::filesystem::path> video;
    // The other files of a multi-camera --import (--angle, --sound); absent for one recording.
    std::optional<EpisodeFiles> episodeFiles;
    std::optional<std::filesystem::path> project;
    bool reanalyse = false;
    // The file named without a flag, checked: a project to open or a recording to import.
    std::optional<LaunchFile> launchFile;
    // The highlight rank given with --hook; selectHook picks the first of the project's hooks with
    // this rank.
    std::optional<qint64> hookRank;
    CropFramingMode mode = CropFramingMode::single916;
    std::optional<std::filesystem::path> verticalClip;
    std::optional<std::filesystem::path> fcpxml;
    std::optional<std::filesystem::path> xmeml;
    bool punchIn = false;
    std::optional<std::filesystem::path> srt;
    std::optional<std::filesystem::path> vtt;
    std::optional<std::filesystem::path> transcript;
    std::optional<std::filesystem::path> allHighlights;
    // Absent means the model's own caption setting is left as it is; --follow below works the same
    // way.
    std::optional<bool> captions;
    std::optional<bool> follow;
    bool tighten = false;
    std::optional<DeletedWordsShown> removedWords;
    // Caption look choices (what, value), already checked; applied over the project's look.
    std::vector<std::pair<std::string, std::string>> captionChoices;
    std::optional<std::uint64_t> cacheLimit;
};

// Flushes after every line so a script reading the pipes sees each status line when it happens,
// not when a buffer fills.
void printLine(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Relative paths resolve against the current directory, and QFile::encodeName gives the file
// system's byte form of the name.
std::filesystem::path absolutePath(const QString& text)
{
    return std::filesystem::absolute(std::filesystem::path(QFile::encodeName(text).toStdString()));
}

// The request, or the sentence that says what is wrong with the command line.
std::variant<AutomationRequest, QString> parseRequest(const CommandLine& commandLine)
{
    AutomationRequest request;
    // Turns a flag's value into an absolute path, or nullopt when the flag is absent.
    const auto path = [&](const char* flag) -> std::optional<std::filesystem::path> {
        if (const auto value = commandLine.value(QLatin1String(flag)))
            return absolutePath(*value);
        return std::nullopt;
    };
    request.video = path("--import");
    request.project = path("--open");
    const QStringList angles = commandLine.values(QStringLiteral("--angle"));
    const QStringList sounds = commandLine.values(QStringLiteral("--sound"));
    // --angle and --sound only take effect alongside --import; without it they are ignored.
    if (request.video && (!angles.isEmpty() || !sounds.isEmpty())) {
        EpisodeFiles files{*request.video, {}, {}};
        for (const QString& angle : angles) files.angles.push_back(absolutePath(angle));
        for (const QString& sound : sounds) files.sounds.push_back(absolutePath(sound));
        // The recording is taken back from the normalised set, so importVideo later compares the
        // project's source against the same path the model was given.
        request.episodeFiles = normalEpisodeFiles(files);
        request.video = request.episodeFiles->recording;
    }
    request.reanalyse = commandLine.has(QStringLiteral("--reanalyse"));
    // The user's setting holds for scripts too; the flag wins for this run.
    request.cacheLimit = commandLine.cacheLimit();
    if (!request.cacheLimit) request.cacheLimit = StudioSettings::forUser()->analysisCacheLimit();
    if (request.video && request.project) {
        return QStringLiteral("--import and --open cannot be used together");
    }
    // A bare file on the command line also satisfies --reanalyse, because importVideo reanalyses a
    // launch-file project as well.
    if (request.reanalyse && !request.video && !request.project && commandLine.files().isEmpty()) {
        return QStringLiteral("--reanalyse needs --import or --open");
    }
    // For example "talk.mov --import b.mov" gives "talk.mov cannot be used with --import"; only
    // the first bare file is named.
    if ((request.video || request.project) && !commandLine.files().isEmpty())
        return QStringLiteral("%1 cannot be used with %2")
            .arg(commandLine.files().first(), request.video ? QStringLiteral("--import") : QStringLiteral("--open"));
    if (const auto hook = commandLine.value(QStringLiteral("--hook"))) {
        // A value that does not read as a decimal integer, such as "3x", stops parsing with the
        // message below.
        request.hookRank = readDecimalInteger(*hook);
        if (!request.hookRank) {
            return QStringLiteral("--hook needs a whole number, not %1").arg(*hook);
        }
    }
    if (const auto mode = commandLine.value(QStringLiteral("--mode"))) {
        request.mode = cropModeFromName(*mode);
    }
    request.verticalClip = path("--export-vertical");
    request.fcpxml = path("--export-fcpxml");
    request.xmeml = path("--export-xmeml");
    request.punchIn = commandLine.has(QStringLiteral("--punch-in"));
    request.srt = path("--export-srt");
    request.vtt = path("--export-vtt");
    request.transcript = path("--export-transcript");
    request.allHighlights = path("--export-all");
    // The table only lets "on" and "off" through.
    const auto onOff = [&](const char* flag) -> std::optional<bool> {
        if (const auto value = commandLine.value(QLatin1String(flag)))
            return *value == QLatin1String("on");
        return std::nullopt;
    };
    request.captions = onOff("--captions");
    request.follow = onOff("--follow");
    // Unlike captions and follow, an absent --tighten turns tightening off rather than leaving the
    // model's setting.
    request.tighten = onOff("--tighten").value_or(false);
    if (const auto removed = commandLine.value(QStringLiteral("--removed-words")))
        request.removedWords = *removed == QLatin1String("omit") ? DeletedWordsShown::leftOut : DeletedWordsShown::marked;
    // Each caption choice is tried on a throwaway look, so a bad value or a missing font ends
    // parsing before any project opens; only the checked strings are kept, and frame() applies
    // them to the project's look.
    for (const char* what : {"style", "font", "color", "highlight", "size", "place"}) {
        const auto value = commandLine.value(QStringLiteral("--caption-") + QLatin1String(what));
        if (!value) continue;
        CaptionLook scratch;
        if (const auto problem = applyCaptionChoice(scratch, what, value->toStdString()))
            return QString::fromStdString(*problem);
        if (std::string_view(what) == "font" && !captionFontInstalled(scratch.fontFamily))
            return QStringLiteral("caption font \"%1\" is not installed").arg(*value);
        request.captionChoices.emplace_back(what, value->toStdString());
    }
    return request;
}

// Automation plays nothing, so it opens no sound device (and prints none of the audio layer's
// complaints where there is none): a player that only keeps its position.
class PositionOnlyPlayer final : public MediaPlayer {
public:
    // Play and pause do nothing, so the position changes only through seek.
    void play() override {}
    void pause() override {}
    void seek(double seconds) override { seconds_ = mediaTimeSeconds(seconds); }
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }
    double currentSeconds() const override { return seconds_; }
    // Gives each observer a new token (1, 2, 3 and so on) but never calls it back.
    ObserverToken addPeriodicObserver(double, std::function<void(double)>) override { return ++lastToken_; }
    void removePeriodicObserver(ObserverToken) override {}

private:
    double seconds_ = 0.0;
    bool muted_ = false;
    ObserverToken lastToken_ = 0;
};

class PositionOnlyPlayers final : public MediaPlayerFactory {
public:
    VideoPlayerWithTap makeVideoPlayer(const std::filesystem::path&) override
    {
        // The video player comes with no tap (the second member is null).
        return {std::make_shared<PositionOnlyPlayer>(), nullptr};
    }
    std::shared_ptr<MediaPlayer> makeAudioPlayer(const std::filesystem::path&) override
    {
        return std::make_shared<PositionOnlyPlayer>();
    }
};

// Answers the open dialog with the video to import and each save dialog with the path of the
// export being run.
class AnsweredDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString&) override { return video; }
    std::optional<std::filesystem::path> saveFile(const QString&, const QString&) override { return destination; }
    std::optional<std::filesystem::path> chooseFolder(const QString&) override { return destination; }
    std::optional<EpisodeFiles> chooseEpisodeFiles(const QString&) override { return episodeFiles; }

    std::optional<std::filesystem::path> video;
    std::optional<EpisodeFiles> episodeFiles;
    std::optional<std::filesystem::path> destination;
};

// An export counts as done only when the model's status text begins with "Saved "; exportTo clears
// the status first so an earlier message cannot pass for this one.
bool reportsSaved(const StudioViewModel& model)
{
    return model.statusMessage().value_or(QString()).startsWith(QStringLiteral("Saved "));
}

class AutomationSession {
public:
    // model_ is declared after dialogs_, so dialogs_ already exists when the model is built with
    // it; swapping the two members would hand the model an empty pointer.
    explicit AutomationSession(const AutomationRequest& request)
        : request_(request), dialogs_(std::make_shared<AnsweredDialogs>()), model_(StudioServices{dialogs_, {}, {}, std::make_shared<PositionOnlyPlayers>()})
    {
        if (request.cacheLimit) model_.setAnalysisCacheLimit(*request.cacheLimit);
        // Echoes each new status message to stdout; a change to no message prints nothing.
        QObject::connect(&model_, &StudioViewModel::statusMessageChanged, &model_, [this] {
            if (model_.statusMessage()) {
                printLine(stdout, *model_.statusMessage());
            }
        });
        // A failing tool's own reason, on its own line where scripts look for errors.
        QObject::connect(&model_, &StudioViewModel::statusDetailChanged, &model_, [this] {
            if (!model_.statusDetail().isEmpty()) {
                printLine(stderr, model_.statusDetail());
            }
        });
    }

    int run()
    {
        // The && chain stops at the first step that returns false. Opening or importing comes
        // first, then the framing notes, the highlight and the framing settings. Each export
        // requested on the command line follows in turn, and the batch of every highlight runs
        // last.
        const bool ok = openProject() && importVideo() && sayFraming() && selectHook() && frame() &&
                        exportTo(request_.verticalClip, [this] { model_.exportSelectedClipHEVC(); }) &&
                        exportTo(request_.fcpxml, [this] { model_.exportXML(false); }) &&
                        exportTo(request_.xmeml, [this] { model_.exportXML(true); }) &&
                        exportTo(request_.srt, [this] { model_.exportCaptions(CaptionFileType::subRip); }) &&
                        exportTo(request_.vtt, [this] { model_.exportCaptions(CaptionFileType::webVtt); }) &&
                        exportTo(request_.transcript, [this] { model_.exportTranscript(); }) &&
                        exportAll();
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
        // A project opened with --open is reanalysed only when --reanalyse was also given.
        return reanalyseIfAsked();
    }

    // Whether crops follow the faces the analysis found, once, as the details sheet says it.
    bool sayFraming()
    {
        // Prints each face-framing note for the loaded project on its own line; this step never
        // fails.
        for (const std::string& note : faceFramingNotes(model_.project().faces)) {
            printLine(stdout, QString::fromStdString(note));
        }
        return true;
    }

    bool reanalyseIfAsked()
    {
        if (!request_.reanalyse) {
            return true;
        }
        // Waits for the analysis to finish, then judges success only by the status text starting
        // with "Analyzed locally".
        model_.reanalyseEpisode();
        waitUntilIdle(model_);
        // A failed analysis keeps the project as it was; exporting it as re-analysed would be wrong.
        return model_.statusMessage().value_or(QString()).startsWith(QStringLiteral("Analyzed locally"));
    }

    bool importVideo()
    {
        // A file named without a flag takes the same checks as --open and --import.
        if (request_.launchFile) {
            // Cached analysis is reused unless --reanalyse asked for a fresh one.
            model_.setReuseCachedAnalysis(!request_.reanalyse);
            if (!openLaunchFileAndWait(model_, *request_.launchFile)) {
                printLine(stderr, model_.statusMessage().value_or(QString()));
                return false;
            }
            // A project goes through the same reanalyse check as --open; a recording must have an
            // analysis of its own.
            return request_.launchFile->kind == LaunchFile::Kind::project ? reanalyseIfAsked() : hasOwnAnalysis();
        }
        if (!request_.video) {
            return true;
        }
        model_.setReuseCachedAnalysis(!request_.reanalyse);
        if (request_.episodeFiles) {
            // The multi-camera panel asks chooseEpisodeFiles, so the answer is set before the
            // panel opens; the single-file panel asks openVideo.
            dialogs_->episodeFiles = request_.episodeFiles;
            model_.openMultiCameraPanel();
        } else {
            dialogs_->video = request_.video;
            model_.openVideoPanel();
        }
        waitUntilIdle(model_);
        // A failed analysis keeps the earlier episode, and without the tool the sample's cuts stay
        // under the recording's name; exporting either as this recording's would be wrong.
        if (model_.project().sourceURL != request_.video) {
            return false;
        }
        return hasOwnAnalysis();
    }

    // A fresh analysis has its folder, a reopened one its project file; without either the
    // sample's cuts stand under the recording's name.
    bool hasOwnAnalysis()
    {
        // No analysis folder and no project file means no analysis tool ran for this recording.
        if (!model_.analysisFolder() && !model_.projectFile()) {
            printLine(stderr, QStringLiteral("No analysis tool found: install tessaly beside the studio or name it "
                                             "with TESSALY_CLI"));
            return false;
        }
        return true;
    }

    bool selectHook()
    {
        if (!request_.hookRank) {
            return true;
        }
        // The first hook with a matching rank is selected, so a duplicate rank selects the
        // earliest one.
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
        // These settings are applied on every run, whether or not they differ from the project's
        // own; this step always succeeds.
        model_.setCropMode(request_.mode);
        model_.setPunchInCuts(request_.punchIn);
        model_.setTightenCuts(request_.tighten);
        // Removed words, captions and follow change only when their flags were given.
        if (request_.removedWords) model_.setRemovedWordsShown(*request_.removedWords);
        if (request_.captions) {
            model_.setEnableBroadcastCaptions(*request_.captions);
        }
        if (request_.follow) {
            model_.setEnableSortformer(*request_.follow);
        }
        if (!request_.captionChoices.empty()) {
            CaptionLook look = model_.captionLook();
            // The results are not checked here because parseRequest already tried each choice on a
            // throwaway look.
            for (const auto& [what, value] : request_.captionChoices) applyCaptionChoice(look, what, value);
            model_.setCaptionLook(look);
        }
        return true;
    }

    // Every clip of the batch must be written for the step to succeed.
    bool exportAll()
    {
        if (!request_.allHighlights) {
            return true;
        }
        std::error_code error;
        // The error_code form means a folder that cannot be made throws nothing; the batch's own
        // result then decides the step.
        std::filesystem::create_directories(*request_.allHighlights, error);
        dialogs_->destination = request_.allHighlights;
        // Stays false if batchExportFinished never arrives, and zero clips written also counts as
        // failure.
        bool allWritten = false;
        const auto connection = QObject::connect(&model_, &StudioViewModel::batchExportFinished, &model_,
                                                 [&allWritten](int written, int failed) {
                                                     allWritten = written > 0 && failed == 0;
                                                 });
        model_.exportAllHighlights();
        waitUntilIdle(model_);
        // The handler holds allWritten by reference, so it is disconnected before that local goes
        // out of scope.
        QObject::disconnect(connection);
        return allWritten;
    }

    template <typename Command>
    bool exportTo(const std::optional<std::filesystem::path>& destination, Command command)
    {
        if (!destination) {
            return true;
        }
        dialogs_->destination = destination;
        // Clears any earlier "Saved " message so that reportsSaved judges only this export.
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

int runAutomation(const CommandLine& commandLine)
{
    // A usage problem prints the reason and the usage text, then returns 2 without starting the
    // session.
    const auto parsed = parseRequest(commandLine);
    if (const auto* problem = std::get_if<QString>(&parsed)) {
        printLine(stderr, QStringLiteral("orvane: ") + *problem);
        printLine(stderr, commandLineUsage());
        return kExitUsage;
    }
    AutomationRequest request = std::get<AutomationRequest>(parsed);
    if (!commandLine.files().isEmpty()) {
        // Only the first bare file is checked and used; a file that fails the check ends the run
        // with code 1.
        auto file = checkLaunchFile(commandLine.files().first());
        if (!file) {
            printLine(stderr, QString::fromStdString(file.error().message));
            return kExitFailedStep;
        }
        request.launchFile = std::move(file).value();
    }
    // FFmpeg's progress chatter would drown the status lines.
    av_log_set_level(AV_LOG_ERROR);
    return AutomationSession(request).run();
}

} // namespace orvane
