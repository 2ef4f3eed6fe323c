/*
 * Answers StudioViewModel's questions about the current moment, deriving each from `project_` and
 * `playheadSeconds_` afresh on every call: the selected hook, the camera segment and camera shown,
 * the crop aim and centre, and the caption phrase under the playhead. Camera choice follows a
 * fixed precedence shared by every reader: `manualCameraOverride_` first, then the segment at the
 * time when `enableSortformer_` is on, else camera 1. `selectHook`, `selectCamera` and `seek` are
 * the actions that change this state, and each ends by moving the playhead through `seek`, which
 * also keeps both players in step.
 */
#include "StudioViewModel.h"
#include "CaptionWords.h"
#include "CropGeometry.h"
#include "SegmentShownAt.h"

#include "TranscriptWord.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane {

namespace {

// Added past the start of a camera's first segment when jumping to it, so the playhead sits 0.15 s
// inside that segment rather than exactly on its start.
constexpr double kCameraJumpSeconds = 0.15;
constexpr double kMinimumSeekCapSeconds = 1.0;

} // namespace

// A rank that matches no hook falls back to the first hook; nullopt comes only when the project
// has no hooks at all.
std::optional<ViralHookClip> StudioViewModel::selectedHook() const
{
    const auto& hooks = project_.hooks;
    const auto match = std::find_if(hooks.begin(), hooks.end(), [this](const ViralHookClip& hook) {
        return hook.rank == selectedHookRank_;
    });
    if (match != hooks.end()) {
        return *match;
    }
    if (!hooks.empty()) {
        return hooks.front();
    }
    return std::nullopt;
}

std::optional<std::size_t> StudioViewModel::activeSegmentIndex() const
{
    return segmentIndexShownAt(project_.cameraSegments, playheadSeconds_);
}

std::optional<CameraSwitchSegment> StudioViewModel::activeSegment() const
{
    const auto index = activeSegmentIndex();
    if (!index) {
        return std::nullopt;
    }
    return project_.cameraSegments[*index];
}

// With Sortformer on, a time that no segment covers also shows camera 1.
qint64 StudioViewModel::cameraShownAt(double seconds) const
{
    if (manualCameraOverride_) {
        return *manualCameraOverride_;
    }
    if (enableSortformer_) {
        const CameraSwitchSegment* shown = segmentShownAt(project_.cameraSegments, seconds);
        return shown ? shown->camera : 1;
    }
    return 1;
}

qint64 StudioViewModel::activeCamera() const
{
    return cameraShownAt(playheadSeconds_);
}

// Order of preference: the face aim's centre, then the seat centre when cameras are separate
// files, then the fixed centre for a single-picture camera.
double StudioViewModel::activeCropCenterX() const
{
    const auto aim = activeCropAim();
    if (aim) return aim->centerX;
    return speakerFaces_.camerasAreFiles() ? speakerFaces_.seatCenterX(activeCamera()) : cameraCenterX(activeCamera());
}

CameraAim StudioViewModel::cameraAimAt(qint64 camera, double seconds) const
{
    return speakerFaces_.aimForCamera(camera, seconds);
}

std::optional<FaceAim> StudioViewModel::activeCropAim() const
{
    CameraAim aim = cameraAimAt(activeCamera(), playheadSeconds_);
    if (speakerFaces_.camerasAreFiles()) {
        // Each camera file's cut aims by its segment: a face is known only in camera 1's picture.
        const CameraSwitchSegment* shown = segmentShownAt(project_.cameraSegments, playheadSeconds_);
        // A segment whose camera differs from the active one (for example under a manual lock)
        // gives an empty aim, so no face aim is reported.
        aim = shown && shown->camera == activeCamera() ? speakerFaces_.aimForSegment(*shown, playheadSeconds_)
                                                       : CameraAim{};
    }
    // Only a face aim yields a value; any other kind returns nullopt so callers such as
    // `activeCropCenterX` fall back to a seat or camera centre.
    if (aim.kind != CameraAim::Kind::face) return std::nullopt;
    return aim.face;
}

float StudioViewModel::activeSeatCenterX() const
{
    return speakerFaces_.seatCenterX(activeCamera());
}

CaptionPhrase StudioViewModel::currentCaptionPhrase() const
{
    // The phrases every caption shows (CaptionWords), so the preview matches the editor's lines and
    // the burned-in captions; built afresh on every read, like every derived value.
    const CaptionWords words = captionWords(project_.words, project_.cameraSegments);
    const auto at = captionWordAt(words, project_.cameraSegments, playheadSeconds_);
    // With no caption word under the playhead, the whole active segment's excerpt becomes the
    // current text, with empty text before and after it.
    if (!at) {
        const auto segment = activeSegment();
        return CaptionPhrase{{}, segment ? segment->excerpt : std::string(), {}};
    }
    const std::span<const CaptionWord> phrase = words.phrase(at->phrase);
    // Position of the word inside its phrase, with `first` as the phrase's first word index: a
    // phrase starting at word 12 with word 14 current gives i = 2, so two words come before, the
    // third is current and the rest follow.
    const std::size_t i = at->word - words.phrases[at->phrase].first;
    return CaptionPhrase{joinedCaptionText(phrase.first(i)), phrase[i].text, joinedCaptionText(phrase.subspan(i + 1))};
}

std::vector<CaptionPhraseTiming> StudioViewModel::previewCaptionPhrases() const
{
    // Runs to the later of the duration and the latest finite word end, so words past the recorded
    // duration still get timings, while NaN or infinite ends are ignored.
    double end = project_.durationSeconds;
    for (const TranscriptWord& word : project_.words)
        if (std::isfinite(word.end)) end = std::max(end, word.end);
    std::vector<CaptionPhraseTiming> phrases = clipCaptionPhrases(project_.words, project_.cameraSegments, 0.0, end);
    // Without word timings, each segment's excerpt becomes one phrase, and segments with empty
    // text or an end that is not after the start (NaN included) are skipped.
    if (!phrases.empty()) return phrases;
    for (const CameraSwitchSegment& segment : project_.cameraSegments) {
        const std::string text = captionText(segment.excerpt);
        if (text.empty() || !(segment.end > segment.start)) continue;
        phrases.push_back({{{text, segment.start, segment.end}}, segment.start, segment.end, segment.speaker});
    }
    return phrases;
}

void StudioViewModel::selectHook(const ViralHookClip& hook)
{
    setSelectedHookRank(hook.rank);
    seek(hook.start);
}

void StudioViewModel::selectCamera(qint64 camera)
{
    // With Sortformer on, picking a camera that has segments clears any lock and jumps into its
    // first segment so the segments decide; otherwise the camera is locked regardless of time.
    if (enableSortformer_) {
        const auto& segments = project_.cameraSegments;
        const auto first = std::find_if(segments.begin(), segments.end(),
                                        [camera](const CameraSwitchSegment& s) { return s.camera == camera; });
        if (first != segments.end()) {
            const CameraSwitchSegment segment = *first;
            setManualCameraOverride(std::nullopt);
            seek(segment.start + kCameraJumpSeconds);
            setStatusMessage(QStringLiteral("Switched to ") + QString::fromStdString(segment.cameraLabel));
            return;
        }
    }
    setManualCameraOverride(camera);
    setStatusMessage(QStringLiteral("Locked to CAM ") + QString::number(camera));
}

void StudioViewModel::seek(double seconds)
{
    // A not-a-number time fails the comparison and lands on 0.
    double target = seconds >= 0.0 ? seconds : 0.0;
    // Clamps to [0, cap]: with a 90 s project, seek(-2) gives 0 and seek(120) gives 90.
    const double cap = std::max(project_.durationSeconds, kMinimumSeekCapSeconds);
    if (cap < target) {
        target = cap;
    }
    setPlayheadSeconds(target);

    // Both players get the same media time converted from the timeline time, which keeps the clean
    // audio aligned with the picture.
    const double mediaTime = mediaTimeSeconds(target);
    if (player_) {
        player_->seek(mediaTime);
    }
    if (cleanAudioPlayer_) {
        cleanAudioPlayer_->seek(mediaTime);
    }
}

} // namespace orvane
