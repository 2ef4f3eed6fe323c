#pragma once

#include "AnalysisCache.h"
#include "CameraFilePictures.h"
#include "CaptionLook.h"
#include "CaptionPhrase.h"
#include "ClipCaptions.h"
#include "FrameTap.h"
#include "MediaPlayer.h"
#include "ProcessRunner.h"
#include "StudioServices.h"

#include "AudioAuditMode.h"
#include "ExportDestinationCheck.h"
#include "CameraSwitchSegment.h"
#include "CropFramingMode.h"
#include "EpisodeFiles.h"
#include "ProjectDocument.h"
#include "ProjectEditing.h"
#include "SpeakerFaces.h"
#include "SpokenWords.h"
#include "Result.h"
#include "StudioProject.h"
#include "ViralHookClip.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class QUndoStack;

namespace orvane {

struct ProjectSession;
class StudioSettings;

// The one stateful object behind the studio window: the current episode, the user's choices, the
// playback clock and players, the busy flag and the status line. Main thread only.
//
// Notification contract, which the views rely on: every stored property has its own NOTIFY
// signal. A setter compares first and stores silently when nothing changes; setProject always
// notifies. audioMode, enableDeepFilterNet and enableSortformer run their side effects on every
// assignment, also when the value is unchanged. The derived values (selectedHook, activeSegment(Index),
// activeCamera, activeCropCenterX, currentCaptionPhrase) are recomputed on every read; a view
// refreshes them on the signals of the stored properties they read.
//
// The operations live in one source file per concern: state (StudioViewModel.cpp), selection and
// derived values (StudioViewModelSelection.cpp), playback (StudioViewModelPlayback.cpp), import
// and the analysis tool (StudioViewModelImport.cpp and companions), support notes and exports
// (StudioViewModelExport.cpp; captions and transcripts in StudioViewModelEpisodeText.cpp).
// Which caption format an export writes: the one its file name's extension names (.vtt gives
// WebVTT, anything else SubRip), or the one asked for.
enum class CaptionFileType { fromFileName, subRip, webVtt };

class StudioViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvane::StudioProject project READ project WRITE setProject NOTIFY projectChanged)
    Q_PROPERTY(qint64 selectedHookRank READ selectedHookRank WRITE setSelectedHookRank NOTIFY
                   selectedHookRankChanged)
    Q_PROPERTY(orvane::CropFramingMode cropMode READ cropMode WRITE setCropMode NOTIFY cropModeChanged)
    Q_PROPERTY(orvane::AudioAuditMode audioMode READ audioMode WRITE setAudioMode NOTIFY audioModeChanged)
    Q_PROPERTY(bool enableDeepFilterNet READ enableDeepFilterNet WRITE setEnableDeepFilterNet NOTIFY
                   enableDeepFilterNetChanged)
    Q_PROPERTY(bool enableSortformer READ enableSortformer WRITE setEnableSortformer NOTIFY
                   enableSortformerChanged)
    Q_PROPERTY(std::optional<qint64> manualCameraOverride READ manualCameraOverride WRITE
                   setManualCameraOverride NOTIFY manualCameraOverrideChanged)
    Q_PROPERTY(bool enableMetalFaceTrack READ enableMetalFaceTrack WRITE setEnableMetalFaceTrack NOTIFY
                   enableMetalFaceTrackChanged)
    Q_PROPERTY(bool enableBroadcastCaptions READ enableBroadcastCaptions WRITE
                   setEnableBroadcastCaptions NOTIFY enableBroadcastCaptionsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double playheadSeconds READ playheadSeconds WRITE setPlayheadSeconds NOTIFY
                   playheadSecondsChanged)
    Q_PROPERTY(std::optional<QString> statusMessage READ statusMessage WRITE setStatusMessage NOTIFY
                   statusMessageChanged)
    Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY statusDetailChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing WRITE setIsProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(bool showSupportSheet READ showSupportSheet WRITE setShowSupportSheet NOTIFY
                   showSupportSheetChanged)
    Q_PROPERTY(bool showDetailsSheet READ showDetailsSheet WRITE setShowDetailsSheet NOTIFY
                   showDetailsSheetChanged)
    Q_PROPERTY(bool isHeadlessSnapshot READ isHeadlessSnapshot WRITE setIsHeadlessSnapshot NOTIFY
                   isHeadlessSnapshotChanged)
    Q_PROPERTY(orvane::MediaPlayer* player READ player NOTIFY playerChanged)
    Q_PROPERTY(orvane::MediaPlayer* cleanAudioPlayer READ cleanAudioPlayer NOTIFY cleanAudioPlayerChanged)
    Q_PROPERTY(orvane::FrameTap* videoOutput READ videoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(double exportProgress READ exportProgress WRITE setExportProgress NOTIFY
                   exportProgressChanged)
    Q_PROPERTY(double analysisProgress READ analysisProgress WRITE setAnalysisProgress NOTIFY
                   analysisProgressChanged)
    Q_PROPERTY(QString analysisStage READ analysisStage WRITE setAnalysisStage NOTIFY
                   analysisProgressChanged)
    Q_PROPERTY(bool punchInCuts READ punchInCuts WRITE setPunchInCuts NOTIFY punchInCutsChanged)
    Q_PROPERTY(bool tightenCuts READ tightenCuts WRITE setTightenCuts NOTIFY tightenCutsChanged)
    Q_PROPERTY(bool isAnalysing READ isAnalysing NOTIFY isAnalysingChanged)
    Q_PROPERTY(bool showCaptionEditor READ showCaptionEditor WRITE setShowCaptionEditor NOTIFY
                   showCaptionEditorChanged)

public:
    // Services left empty are filled with the Qt implementations (dialogs, clipboard, desktop
    // links, Qt Multimedia players).
    explicit StudioViewModel(StudioServices services = {}, QObject* parent = nullptr);
    ~StudioViewModel() override;

    // Stored properties, in declared order.
    const StudioProject& project() const { return project_; }
    void setProject(const StudioProject& project);
    qint64 selectedHookRank() const { return selectedHookRank_; }
    void setSelectedHookRank(qint64 rank);
    CropFramingMode cropMode() const { return cropMode_; }
    void setCropMode(CropFramingMode mode);
    AudioAuditMode audioMode() const { return audioMode_; }
    // Re-applies audio routing, also when the mode is unchanged.
    void setAudioMode(AudioAuditMode mode);
    bool enableDeepFilterNet() const { return enableDeepFilterNet_; }
    // Forces audioMode to studioClean (true) or original (false), then re-applies audio routing.
    void setEnableDeepFilterNet(bool enabled);
    bool enableSortformer() const { return enableSortformer_; }
    // Turning automatic following on (again) clears any camera lock.
    void setEnableSortformer(bool enabled);
    std::optional<qint64> manualCameraOverride() const { return manualCameraOverride_; }
    void setManualCameraOverride(std::optional<qint64> camera);
    bool enableMetalFaceTrack() const { return enableMetalFaceTrack_; }
    void setEnableMetalFaceTrack(bool enabled);
    bool enableBroadcastCaptions() const { return enableBroadcastCaptions_; }
    void setEnableBroadcastCaptions(bool enabled);
    // How the captions look in the preview and the exported clips; kept in the project file.
    const CaptionLook& captionLook() const { return captionLook_; }
    void setCaptionLook(const CaptionLook& look);
    // Keeps the current look as the one new projects start with.
    void makeCaptionLookDefault();
    bool isPlaying() const { return isPlaying_; }
    // Only stores the flag; starting and stopping the clock is togglePlayback's job.
    void setIsPlaying(bool playing);
    double playheadSeconds() const { return playheadSeconds_; }
    void setPlayheadSeconds(double seconds);
    const std::optional<QString>& statusMessage() const { return statusMessage_; }
    void setStatusMessage(const std::optional<QString>& message);
    // What the failing analysis tool said itself (its last error line), shown with the status
    // text; empty when the last status has none.
    const QString& statusDetail() const { return statusDetail_; }
    bool isProcessing() const { return isProcessing_; }
    void setIsProcessing(bool processing);
    bool showSupportSheet() const { return showSupportSheet_; }
    void setShowSupportSheet(bool shown);
    bool showDetailsSheet() const { return showDetailsSheet_; }
    void setShowDetailsSheet(bool shown);
    bool isHeadlessSnapshot() const { return isHeadlessSnapshot_; }
    void setIsHeadlessSnapshot(bool headless);
    // The imported video's player, its cleaned voice track's player and the video's frame tap;
    // all null until a video is attached. Owned by the view model; a new attach replaces them.
    MediaPlayer* player() const { return player_.get(); }
    MediaPlayer* cleanAudioPlayer() const { return cleanAudioPlayer_.get(); }
    FrameTap* videoOutput() const { return videoOutput_.get(); }
    // When the cameras are files and a video is attached, camera `camera`'s picture kept on the
    // playhead (the player's tap for the file it plays); null otherwise and for cameras without a
    // file. videoOutputChanged tells when these change.
    FrameTap* cameraOutput(qint64 camera) const;
    // Whether the monitors and the preview show each camera file's own picture.
    bool showsCameraFiles() const;
    // The picture the vertical preview cuts: the video's, or the shown camera's file's when the
    // cameras are files (null while that file has no picture at the playhead).
    FrameTap* activePictureOutput() const;
    // Waits until every camera file decoded beside the player shows the playhead; for renders.
    void waitForCameraPictures() const;

    // Progress of long work, 0..1: a running vertical export, and the analysis tool with the name
    // of its current stage.
    double exportProgress() const { return exportProgress_; }
    void setExportProgress(double fraction);
    double analysisProgress() const { return analysisProgress_; }
    void setAnalysisProgress(double fraction);
    const QString& analysisStage() const { return analysisStage_; }
    void setAnalysisStage(const QString& stage);

    // Whether timeline exports zoom each speaker camera's cuts onto its speaker (off: the
    // timelines as specified).
    bool punchInCuts() const { return punchInCuts_; }
    void setPunchInCuts(bool enabled);

    // Whether clips are exported tightened: long pauses shortened and filler words taken out.
    bool tightenCuts() const { return tightenCuts_; }
    void setTightenCuts(bool enabled);

    // Derived values, computed afresh on every read.
    // The hook whose rank is selectedHookRank, else the first hook; absent with no hooks.
    std::optional<ViralHookClip> selectedHook() const;
    // The segment on screen at the playhead, by the one rule the exports share (segmentShownAt):
    // the first holding it (both ends inclusive), else the first segment.
    std::optional<CameraSwitchSegment> activeSegment() const;
    // Its place in the project's segment list, so equal segments are told apart.
    std::optional<std::size_t> activeSegmentIndex() const;
    // The camera the preview shows with the playhead at `seconds`: the locked camera, else the
    // camera of the segment shown there while following speakers, else 1.
    qint64 cameraShownAt(double seconds) const;
    // cameraShownAt the playhead.
    qint64 activeCamera() const;
    // Horizontal centre of the vertical crop as a fraction of the frame width.
    double activeCropCenterX() const;
    // The faces of the project's analysis, ready to aim crops; empty when it found none.
    const SpeakerFaces& speakerFaces() const { return speakerFaces_; }
    // How `camera`'s shot is framed at `seconds` (by its speaker's face where known).
    CameraAim cameraAimAt(qint64 camera, double seconds) const;
    // The vertical crop's face at the playhead, when the shown camera's speaker has one and the
    // crop follows faces; when the cameras are files, by the shown segment (a face only on camera 1).
    std::optional<FaceAim> activeCropAim() const;
    // Where the vertical crop sits when it follows no face, as a fraction of the picture's width.
    float activeSeatCenterX() const;
    // The playhead's word inside its fixed block of five words.
    CaptionPhrase currentCaptionPhrase() const;
    // The captions over the whole episode, timed in episode seconds as a clip from 0 times them, for
    // the preview to draw in the caption look. Without words, each segment's excerpt is one word.
    std::vector<CaptionPhraseTiming> previewCaptionPhrases() const;

    // Selection and seeking.
    void selectHook(const ViralHookClip& hook);
    void selectCamera(qint64 camera);
    // Clamps to [0, max(duration, 1)] (not-a-number gives 0) and moves both players there.
    void seek(double seconds);

    // Playback.
    void togglePlayback();
    // Makes the video the playback source: a new paused player with a frame tap, and a voice
    // player when cleanAudio names an existing file. Stops the sample clock, so isPlaying is false
    // afterwards. Called by the import pipeline, once before and once after the analysis.
    void attachPlayer(const std::filesystem::path& video,
                      const std::optional<std::filesystem::path>& cleanAudio);

    // Import and analysis.
    // The folder holding the current project's own analysis; absent for the sample and after an
    // import that found no analysis tool.
    const std::optional<std::filesystem::path>& analysisFolder() const { return analysisFolder_; }
    // The analysis cache's size limit (4 GiB unless the settings or the command line say otherwise)
    // and what its folders hold now.
    std::uint64_t analysisCacheLimit() const { return analysisCache_.limitBytes(); }
    void setAnalysisCacheLimit(std::uint64_t bytes) { analysisCache_.setLimitBytes(bytes); }
    std::uint64_t analysisCacheUse() const { return analysisCache_.usedBytes(); }
    // Removes every cached analysis but the open project's and a running one's.
    void clearAnalysisCache();
    void openVideoPanel();
    void importAndAnalyze(const std::filesystem::path& video);
    // Asks for the files of an episode recorded as several, then imports them (importEpisode).
    void openMultiCameraPanel();
    // Imports a set of files: one file exactly as importAndAnalyze; several are analysed together,
    // lined up by their sound, and the files the tool could not line up are named on the status line.
    void importEpisode(const EpisodeFiles& files);
    void copyCLICommand();
    // Support notes: the log file's location, or absent for a blank note.
    std::optional<std::filesystem::path> submitSupportNote(const QString& note);
    // Whether the last submitted note was handed to a mail program (false when none was found).
    bool supportMailOpened() const { return supportMailOpened_; }

    // Exports.
    void exportSelectedClipHEVC();
    void exportXML(bool premiere);
    // The episode's words as SRT or WebVTT captions, and as a transcript in plain text or JSON
    // (by the chosen file's extension). Both read the project's own words.
    void exportCaptions(CaptionFileType type = CaptionFileType::fromFileName);
    // Asks for a folder and writes every highlight there as NN-<clip file name>, with its subtitle
    // file; a clip that fails does not stop the others.
    void exportAllHighlights();
    // Stops every running vertical export; no partial file is left and earlier files stay.
    void cancelExport();
    // A vertical export or a batch of them is running (and can be cancelled).
    bool isExporting() const { return !runningExports_.empty(); }
    void exportTranscript();

    // Project files (StudioViewModelProjects.cpp). An analysed episode is kept in a project file
    // beside its recording; importing that recording again reopens it instead of re-running the
    // analysis (unless setReuseCachedAnalysis(false)). Every edit is saved at once.
    //
    // The file the current episode is saved in; absent for the sample and for unsaved episodes.
    std::optional<std::filesystem::path> projectFile() const;
    // Opens a project file, reporting the outcome on the status line. False when it could not be
    // opened (unreadable, recording missing or changed); the current episode then stays.
    bool openProject(const std::filesystem::path& file);
    void openProjectPanel();
    // Runs the analysis of the current recording again, keeping the edits that still fit.
    void reanalyseEpisode();
    // Stops a running analysis (terminate, then kill after 2 s) and keeps the episode that was
    // open before it started.
    void cancelAnalysis();
    bool isAnalysing() const { return analysisRun_.running(); }
    void setReuseCachedAnalysis(bool reuse) { reuseCachedAnalysis_ = reuse; }
    // The project whose recording was not found when last opened; "Locate…" asks for the file.
    const std::optional<std::filesystem::path>& projectMissingRecording() const { return projectMissingRecording_; }
    void locateMissingRecording();
    // The open episode's files (after the recording) that were not found when it was opened; the
    // turns of a missing camera file show on another camera until it is found again.
    std::vector<std::string> missingSourceFiles() const;
    // "Locate…": asks for the missing recording or, with the recording there, the first missing file
    // of the episode, whose new place the project keeps.
    void locateMissingFile();
    // Remembered choices, recent projects and the last project. Without settings (the default)
    // nothing is remembered.
    void setSettings(std::shared_ptr<StudioSettings> settings);
    StudioSettings* settings() const { return settings_.get(); }
    QStringList recentProjects() const;
    void clearRecentProjects();
    // At launch: reopens the last project when it and its recording are still there, otherwise
    // keeps the sample and says what is missing.
    void restoreLastProject();

    // Editing (StudioViewModelEditing.cpp): each edit is one undo step and is saved at once.
    QUndoStack& undoStack() { return *undoStack_; }
    void renameHighlight(qint64 rank, const QString& title);
    void deleteHighlight(qint64 rank);
    // A 30 s highlight from the playhead, clamped to the episode; selects it.
    void addHighlightAtPlayhead();
    // Moves one edge of a highlight; the edge snaps to a word boundary within 0.3 s and the
    // highlight stays at least 1 s long and inside the episode.
    void trimHighlight(qint64 rank, TrimEdge edge, double proposedSeconds);
    // The words with these times take the given texts, as one undo step.
    void correctCaptionWords(const std::vector<TranscriptWord>& corrected);
    // What the caption editor's Save applies, as one undo step: corrected texts, and words cut
    // out of the highlights or restored (each known by its times).
    struct CaptionWordEdits {
        std::vector<TranscriptWord> corrected;
        std::vector<TranscriptWord> cut;
        std::vector<TranscriptWord> restored;
    };
    void editCaptionWords(const CaptionWordEdits& edits);
    // Whether the word with these times is cut out of the highlights.
    bool isWordDeleted(double start, double end) const;
    // Cuts the words with these times out of every highlight (or restores them), as one undo step.
    void setWordsDeleted(const std::vector<TranscriptWord>& words, bool deleted);
    // Each voice with the camera file that shows it, in the order the voices first speak; empty
    // unless the episode's cameras are files.
    std::vector<VoiceCamera> voiceCameraChoices() const;
    // Shows every turn of `speaker` on camera file `camera`, as one undo step, saved at once.
    void chooseVoiceCamera(const QString& speaker, qint64 camera);
    // While playing, a playhead inside a deleted word moves on to the word's end.
    void skipDeletedWordAt(double seconds);
    // Whether the episode's caption files and transcript mark deleted words ("[um]", the default)
    // or leave them out.
    DeletedWordsShown removedWordsShown() const { return removedWordsShown_; }
    void setRemovedWordsShown(DeletedWordsShown shown);
    bool showCaptionEditor() const { return showCaptionEditor_; }
    void setShowCaptionEditor(bool shown);
    // Frames per second the last vertical export of a recording achieved in this session; absent
    // before the first one (the sample's export measures nothing about the user's material).
    std::optional<double> lastExportFps() const { return lastExportFps_; }
    // The frames a second an export of the open recording reached: shown, and kept in its project
    // so the details show it again after a reopen.
    void keepExportFps(double fps);

signals:
    void projectChanged();
    void selectedHookRankChanged();
    void cropModeChanged();
    void audioModeChanged();
    void enableDeepFilterNetChanged();
    void enableSortformerChanged();
    void manualCameraOverrideChanged();
    void enableMetalFaceTrackChanged();
    void enableBroadcastCaptionsChanged();
    void captionLookChanged();
    void isPlayingChanged();
    void playheadSecondsChanged();
    void statusMessageChanged();
    void statusDetailChanged();
    void isProcessingChanged();
    void showSupportSheetChanged();
    void showDetailsSheetChanged();
    void isHeadlessSnapshotChanged();
    void playerChanged();
    void cleanAudioPlayerChanged();
    void videoOutputChanged();
    void exportProgressChanged();
    void analysisProgressChanged();
    void isExportingChanged();
    // A batch ended (finished or cancelled) with this many clips written and failed.
    void batchExportFinished(int written, int failed);
    void punchInCutsChanged();
    void tightenCutsChanged();
    void removedWordsShownChanged();
    void isAnalysingChanged();
    void showCaptionEditorChanged();
    void projectFileChanged();
    void projectMissingRecordingChanged();
    void missingSourceFilesChanged();
    void recentProjectsChanged();
    void lastExportFpsChanged();
    void analysisCacheChanged();

private:
    // For the operations implemented in the import, support and export sources.
    const StudioServices& services() const { return services_; }
    std::shared_ptr<std::atomic_bool> beginCancellableExport();
    void endCancellableExport(const std::shared_ptr<std::atomic_bool>& flag);
    // The episode's words as its caption files and transcript show them.
    SpokenWords episodeSpokenWords() const;

    // A new status; the detail (the failing tool's own words) replaces the previous one.
    void showStatus(const QString& message, const QString& detail = {});
    // Playback internals.
    void syncAudioRouting();
    void startSampleTimer();
    void stopSampleTimer();
    void sampleTick();
    // The notifying paths that skip the comparison: the playhead tick and the sample flip.
    void advancePlayhead(double deltaSeconds);
    void flipIsPlaying();

    // Analysis tool locator and runner (import sources). The completion runs once, on the main
    // thread, with the tool's standard output or the launch or exit-status error.
    // A failed run also gets the last line the tool wrote on its standard error (may be empty).
    using ProcessCompletion = std::function<void(Result<QByteArray>, const QString& toolErrorLine)>;
    static std::optional<std::filesystem::path> locateCLI();
    ProcessHandle runProcess(const std::filesystem::path& executable, const QStringList& args,
                             ProcessCompletion completion);

    // Import with or without the cached analysis; `keptEdits` are laid over a fresh analysis.
    void importRecording(const EpisodeFiles& files, bool reuseCache, const ProjectEdits& keptEdits);
    void finishAnalysis(const std::filesystem::path& video, const RecordingStamp& stamp, CLIAnalyzePlan plan,
                        const ProjectEdits& keptEdits);
    // Clears the analysis's stage and progress and the busy flag, on every end of an import.
    void endAnalysisRun();
    bool openProjectReporting(const std::filesystem::path& file, const QString& openedStatus);
    // Opens the project file of this recording when its analysis still fits; false otherwise. A
    // project whose analysis is out of date hands its edits to `editsToKeep` for the new analysis.
    bool reopenCachedAnalysis(const EpisodeFiles& files, ProjectEdits& editsToKeep);
    // The files of the episode shown (its recording must be known): those its analysis was made
    // from when it is the session's, else the recording alone.
    EpisodeFiles shownEpisodeFiles() const;
    // Where a new project of this set of files is saved: beside the recording, named after it.
    static std::filesystem::path projectFileFor(const EpisodeFiles& files);
    // The first save of a fresh analysis, falling back to the XDG data folder when the
    // recording's folder cannot be written.
    void saveNewProject();
    // Project sessions.
    void installSession(std::unique_ptr<ProjectSession> session);
    ProjectSession& ensureSession();
    void setEdits(const ProjectEdits& edits);
    void pushEdit(const QString& text, const ProjectEdits& edits);
    // Saves the session's document; the status line says so when it fails or lands elsewhere.
    // Returns the failure, whose code tells a full disk from a folder that refuses writing.
    Status saveSession(bool reportFailure = true);
    void storeChoices();
    void restoreChoices();
    void setProjectMissingRecording(const std::optional<std::filesystem::path>& project);
    void locateMissingSource();
    void detachPlayer();
    // Keeps the camera files' pictures in step with the project and the player; true when any
    // camera's picture source changed (the caller says so with videoOutputChanged).
    bool followCameraFiles();
    // Says on the status line why the picture of `file` cannot be shown.
    FrameTap::ProblemListener pictureProblemListener(const std::filesystem::path& file);

    // What the current project's exports read (recording, cleaned track, analysis folder); no
    // export may write over them.
    std::vector<ExportInput> exportInputs() const;
    // Before any export writes `destination`: refuses one that is an input, then removes the hidden
    // partial files a killed export left in its folder.
    Status clearDestination(const std::filesystem::path& destination) const;

    // Shows a look read from a project (nothing saved); the look a new project starts with.
    void showCaptionLook(const CaptionLook& look);
    std::optional<CaptionLook> newProjectCaptionLook() const;

    StudioServices services_;

    StudioProject project_;
    SpeakerFaces speakerFaces_;
    qint64 selectedHookRank_ = 1;
    CropFramingMode cropMode_ = CropFramingMode::single916;
    AudioAuditMode audioMode_ = AudioAuditMode::studioClean;
    bool enableDeepFilterNet_ = true;
    bool enableSortformer_ = true;
    std::optional<qint64> manualCameraOverride_;
    bool enableMetalFaceTrack_ = true;
    bool enableBroadcastCaptions_ = true;
    CaptionLook captionLook_;
    bool isPlaying_ = false;
    double playheadSeconds_ = 24.4;
    std::optional<QString> statusMessage_;
    QString statusDetail_;
    bool isProcessing_ = false;
    bool showSupportSheet_ = false;
    bool showDetailsSheet_ = false;
    bool isHeadlessSnapshot_ = false;
    std::shared_ptr<MediaPlayer> player_;
    std::shared_ptr<MediaPlayer> cleanAudioPlayer_;
    std::shared_ptr<FrameTap> videoOutput_;
    // The file the player plays, and the camera files' pictures kept beside it.
    std::optional<std::filesystem::path> playedVideo_;
    std::unique_ptr<CameraFilePictures> cameraPictures_;
    std::optional<MediaPlayer::ObserverToken> timeObserver_;
    std::unique_ptr<QTimer> sampleTimer_;
    // Counts attaches, so a callback queued by a replaced player cannot move the playhead.
    std::uint64_t attachCount_ = 0;
    bool silentPlaybackNoted_ = false;
    // Where analyses are kept, and the current project's own folder there (absent for the sample).
    AnalysisCache analysisCache_;
    std::optional<std::filesystem::path> analysisFolder_;
    // The folder the running analysis writes into.
    std::optional<std::filesystem::path> analysisRunFolder_;

    bool supportMailOpened_ = false;
    std::optional<double> lastExportFps_;
    double exportProgress_ = 0.0;
    // One cancel flag per running vertical export.
    std::vector<std::shared_ptr<std::atomic_bool>> runningExports_;
    double analysisProgress_ = 0.0;
    QString analysisStage_;
    bool punchInCuts_ = false;
    bool tightenCuts_ = false;
    DeletedWordsShown removedWordsShown_ = DeletedWordsShown::marked;

    std::unique_ptr<ProjectSession> session_;
    std::unique_ptr<QUndoStack> undoStack_;
    std::shared_ptr<StudioSettings> settings_;
    bool reuseCachedAnalysis_ = true;
    std::optional<std::filesystem::path> projectMissingRecording_;
    bool showCaptionEditor_ = false;
    bool restoringChoices_ = false;
    // The running analysis and what played before it, restored when it is cancelled. The
    // generation tells a cancelled run's late completion from the current one.
    ProcessHandle analysisRun_;
    std::uint64_t analysisGeneration_ = 0;
    std::optional<std::filesystem::path> videoBeforeAnalysis_;
    std::optional<std::filesystem::path> cleanAudioBeforeAnalysis_;
};

} // namespace orvane
