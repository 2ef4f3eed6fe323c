/*
 * Holds the view model's stored properties and their setters. Most setters go through
 * assignChanged and emit their own signal only when the value differs. setProject, flipIsPlaying
 * and advancePlayhead notify every time, and the audio and speaker-following setters run their
 * side effects on every call. The constructor fills the services and starts on the sample project.
 * Every project change rebuilds speakerFaces_ and re-checks the camera files' pictures before
 * projectChanged is emitted.
 */
#include "StudioViewModel.h"

#include "EpisodeCameras.h"
#include "ProjectSession.h"
#include "StudioSettings.h"

#include <QTimer>
#include <QUndoStack>

namespace orvane {

namespace {

// Stores value and says whether it differed. Equal values are stored too (0.0 over -0.0), they
// just do not count as a change.
template <typename T>
bool assignChanged(T& field, const T& value)
{
    // Only operator== is needed, so optionals and QStrings work too. NaN never equals itself, so
    // assigning NaN always counts as a change.
    const bool changed = !(field == value);
    field = value;
    return changed;
}

} // namespace

StudioViewModel::StudioViewModel(StudioServices services, QObject* parent)
    : QObject(parent)
    , services_(services.withQtDefaults())
    , cameraPictures_(std::make_unique<CameraFilePictures>())
    , undoStack_(std::make_unique<QUndoStack>())
{
    // Filled last, once every other property holds its initial value.
    project_ = StudioProject::livingSample();
    // speakerFaces_ is derived from project_, so every assignment of project_ must rebuild it, as
    // setProject does.
    speakerFaces_ = SpeakerFaces(project_.faces, project_.cameraSegments, camerasAreFiles(project_.sources));
}

StudioViewModel::~StudioViewModel() = default;

void StudioViewModel::setProject(const StudioProject& project)
{
    project_ = project;
    // Rebuilt before the signals, so a view reacting to projectChanged reads faces of the new
    // project.
    speakerFaces_ = SpeakerFaces(project_.faces, project_.cameraSegments, camerasAreFiles(project_.sources));
    // Runs before projectChanged, so the new camera outputs are announced first.
    if (followCameraFiles())
        emit videoOutputChanged();
    emit projectChanged();
}

void StudioViewModel::setSelectedHookRank(qint64 rank)
{
    if (assignChanged(selectedHookRank_, rank)) {
        emit selectedHookRankChanged();
    }
}

void StudioViewModel::setCropMode(CropFramingMode mode)
{
    if (assignChanged(cropMode_, mode)) {
        emit cropModeChanged();
    }
}

void StudioViewModel::setAudioMode(AudioAuditMode mode)
{
    if (assignChanged(audioMode_, mode)) {
        emit audioModeChanged();
    }
    // Called outside the comparison, so routing is re-applied even when the mode is unchanged.
    syncAudioRouting();
}

void StudioViewModel::setEnableDeepFilterNet(bool enabled)
{
    if (assignChanged(enableDeepFilterNet_, enabled)) {
        emit enableDeepFilterNetChanged();
    }
    // setAudioMode already re-applies routing, so one call here routes twice.
    setAudioMode(enabled ? AudioAuditMode::studioClean : AudioAuditMode::original);
    syncAudioRouting();
}

void StudioViewModel::setEnableSortformer(bool enabled)
{
    if (assignChanged(enableSortformer_, enabled)) {
        emit enableSortformerChanged();
    }
    // Tests the stored flag rather than the change, so setting true again still clears a manual
    // camera.
    if (enableSortformer_) {
        setManualCameraOverride(std::nullopt);
    }
}

void StudioViewModel::setManualCameraOverride(std::optional<qint64> camera)
{
    if (assignChanged(manualCameraOverride_, camera)) {
        emit manualCameraOverrideChanged();
    }
}

void StudioViewModel::setEnableMetalFaceTrack(bool enabled)
{
    if (assignChanged(enableMetalFaceTrack_, enabled)) {
        emit enableMetalFaceTrackChanged();
    }
}

void StudioViewModel::setEnableBroadcastCaptions(bool enabled)
{
    if (assignChanged(enableBroadcastCaptions_, enabled)) {
        emit enableBroadcastCaptionsChanged();
    }
}

void StudioViewModel::setPunchInCuts(bool enabled)
{
    if (assignChanged(punchInCuts_, enabled)) {
        emit punchInCutsChanged();
    }
}

void StudioViewModel::setTightenCuts(bool enabled)
{
    if (assignChanged(tightenCuts_, enabled)) {
        emit tightenCutsChanged();
    }
}

void StudioViewModel::setRemovedWordsShown(DeletedWordsShown shown)
{
    if (assignChanged(removedWordsShown_, shown)) {
        emit removedWordsShownChanged();
    }
}

void StudioViewModel::setIsPlaying(bool playing)
{
    if (assignChanged(isPlaying_, playing)) {
        emit isPlayingChanged();
    }
}

void StudioViewModel::flipIsPlaying()
{
    // No comparison: toggling always changes the flag, so the signal always goes out.
    isPlaying_ = !isPlaying_;
    emit isPlayingChanged();
}

void StudioViewModel::setPlayheadSeconds(double seconds)
{
    if (assignChanged(playheadSeconds_, seconds)) {
        // Camera pictures follow the playhead only when it actually moves; advancePlayhead moves
        // them on every tick, even a zero delta.
        cameraPictures_->showAt(playheadSeconds_);
        emit playheadSecondsChanged();
    }
}

void StudioViewModel::advancePlayhead(double deltaSeconds)
{
    playheadSeconds_ += deltaSeconds;
    cameraPictures_->showAt(playheadSeconds_);
    emit playheadSecondsChanged();
}

void StudioViewModel::setStatusMessage(const std::optional<QString>& message)
{
    if (assignChanged(statusMessage_, message)) {
        emit statusMessageChanged();
    }
}

void StudioViewModel::showStatus(const QString& message, const QString& detail)
{
    // The detail changes before the message, so a view refreshing on statusMessageChanged sees the
    // new detail. Calling without a detail clears the old one.
    if (assignChanged(statusDetail_, detail)) {
        emit statusDetailChanged();
    }
    setStatusMessage(message);
}

void StudioViewModel::setIsProcessing(bool processing)
{
    if (assignChanged(isProcessing_, processing)) {
        emit isProcessingChanged();
    }
}

void StudioViewModel::setShowSupportSheet(bool shown)
{
    if (assignChanged(showSupportSheet_, shown)) {
        emit showSupportSheetChanged();
    }
}

void StudioViewModel::setShowDetailsSheet(bool shown)
{
    if (assignChanged(showDetailsSheet_, shown)) {
        emit showDetailsSheetChanged();
    }
}

void StudioViewModel::setIsHeadlessSnapshot(bool headless)
{
    if (assignChanged(isHeadlessSnapshot_, headless)) {
        // Headless mode can change which camera pictures are followed, so outputs are re-checked
        // before the flag is announced.
        if (followCameraFiles())
            emit videoOutputChanged();
        emit isHeadlessSnapshotChanged();
    }
}

void StudioViewModel::setExportProgress(double fraction)
{
    if (assignChanged(exportProgress_, fraction)) {
        emit exportProgressChanged();
    }
}

void StudioViewModel::setAnalysisProgress(double fraction)
{
    if (assignChanged(analysisProgress_, fraction)) {
        emit analysisProgressChanged();
    }
}

void StudioViewModel::setShowCaptionEditor(bool shown)
{
    if (assignChanged(showCaptionEditor_, shown)) {
        emit showCaptionEditorChanged();
    }
}

void StudioViewModel::setAnalysisStage(const QString& stage)
{
    if (assignChanged(analysisStage_, stage)) {
        // The stage has no signal of its own; it shares analysisProgressChanged with the progress
        // value.
        emit analysisProgressChanged();
    }
}

} // namespace orvane
