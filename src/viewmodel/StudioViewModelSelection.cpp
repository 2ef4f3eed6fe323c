#include "StudioViewModel.h"
#include "CaptionPhrases.h"
#include "CropGeometry.h"
#include "SegmentShownAt.h"

#include "TranscriptWord.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

constexpr double kCameraJumpSeconds = 0.15;
constexpr double kMinimumSeekCapSeconds = 1.0;

std::string joinedWords(const std::vector<const TranscriptWord*>& words, std::size_t from,
                        std::size_t to)
{
    std::string text;
    for (std::size_t index = from; index < to; ++index) {
        if (index > from) {
            text += ' ';
        }
        text += words[index]->text;
    }
    return text;
}

} // namespace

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

double StudioViewModel::activeCropCenterX() const
{
    return cameraCenterX(activeCamera());
}

CaptionPhrase StudioViewModel::currentCaptionPhrase() const
{
    const double t = playheadSeconds_;
    const auto segment = activeSegment();
    const double lower = (segment ? segment->start : 0.0) - kCaptionWordSlackSeconds;
    const double upper = segment ? segment->end : project_.durationSeconds;

    std::vector<const TranscriptWord*> candidates;
    for (const auto& word : project_.words) {
        if (word.start >= lower && word.end <= upper + kCaptionWordSlackSeconds) {
            candidates.push_back(&word);
        }
    }
    if (candidates.empty()) {
        for (const auto& word : project_.words) {
            candidates.push_back(&word);
        }
    }

    const CaptionPhrase excerptOnly{{}, segment ? segment->excerpt : std::string(), {}};
    if (candidates.empty()) {
        return excerptOnly;
    }

    std::optional<std::size_t> current;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (candidates[index]->start <= t && t <= candidates[index]->end) {
            current = index;
            break;
        }
    }
    if (!current) {
        // In a gap between words: the word most recently begun.
        for (std::size_t index = candidates.size(); index-- > 0;) {
            if (candidates[index]->start <= t) {
                current = index;
                break;
            }
        }
    }
    if (!current) {
        return excerptOnly;
    }

    const std::size_t i = *current;
    const std::size_t blockStart = i - (i % kCaptionPhraseWords);
    const std::size_t blockEnd = std::min(blockStart + kCaptionPhraseWords, candidates.size());
    return CaptionPhrase{joinedWords(candidates, blockStart, i), candidates[i]->text,
                         joinedWords(candidates, i + 1, blockEnd)};
}

void StudioViewModel::selectHook(const ViralHookClip& hook)
{
    setSelectedHookRank(hook.rank);
    seek(hook.start);
}

void StudioViewModel::selectCamera(qint64 camera)
{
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
    const double cap = std::max(project_.durationSeconds, kMinimumSeekCapSeconds);
    if (cap < target) {
        target = cap;
    }
    setPlayheadSeconds(target);

    const double mediaTime = mediaTimeSeconds(target);
    if (player_) {
        player_->seek(mediaTime);
    }
    if (cleanAudioPlayer_) {
        cleanAudioPlayer_->seek(mediaTime);
    }
}

} // namespace orvane
