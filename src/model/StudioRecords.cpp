/*
 * Defines the out-of-line members of the studio records: the hook clip constructor, the text ids
 * of segments and words, the labels of the crop framing and audio audit modes with their reverse
 * lookups, and std::hash for four record types. Each FromLabel function scans every mode and
 * compares its label, so the label functions serve as the one table in both directions. Each hash
 * starts a seed at zero and folds the fields in one at a time through hashField.
 */
#include "AudioAuditMode.h"
#include "CameraSwitchSegment.h"
#include "CropFramingMode.h"
#include "DoubleText.h"
#include "HashCombine.h"
#include "LocalBenchmarkMetrics.h"
#include "TranscriptWord.h"
#include "ViralHookClip.h"

#include <utility>

namespace orvane {

// Duration here is end minus start as given, with no clamping: start 10 and end 4 give -6, where
// the JSON reader's default would give 0.
ViralHookClip::ViralHookClip(std::int64_t rank_, std::string title_, double start_, double end_,
                             std::int64_t score_, std::string hook_, std::string reason_,
                             std::int64_t cameraCuts_, std::vector<std::int64_t> speakers_)
    : rank(rank_), title(std::move(title_)), start(start_), end(end_), duration(end_ - start_),
      score(score_), hook(std::move(hook_)), reason(std::move(reason_)), cameraCuts(cameraCuts_),
      speakers(std::move(speakers_))
{
}

std::string CameraSwitchSegment::id() const
{
    // Two segments with the same camera, start and end get the same id, whatever their speaker or
    // label.
    return std::to_string(camera) + "-" + doubleText(start) + "-" + doubleText(end);
}

std::string TranscriptWord::id() const
{
    // Words that share a start time and text get the same id.
    return doubleText(start) + "-" + text;
}

std::string_view label(CropFramingMode mode)
{
    switch (mode) {
    case CropFramingMode::single916: return "Single 9:16";
    case CropFramingMode::split2Up: return "Split 2-Up";
    case CropFramingMode::wide: return "Wide";
    }
    // Reached only for a value outside the three named modes.
    return "Single 9:16";
}

std::optional<CropFramingMode> cropFramingModeFromLabel(std::string_view text)
{
    // Matching is exact and case-sensitive, so only a string that label returns maps back to a
    // mode.
    for (auto mode : kAllCropFramingModes)
        if (label(mode) == text) return mode;
    return std::nullopt;
}

std::string_view label(AudioAuditMode mode)
{
    // Every mode other than original is labelled Studio Clean.
    return mode == AudioAuditMode::original ? "Original" : "Studio Clean";
}

std::optional<AudioAuditMode> audioAuditModeFromLabel(std::string_view text)
{
    for (auto mode : kAllAudioAuditModes)
        if (label(mode) == text) return mode;
    return std::nullopt;
}

} // namespace orvane

std::size_t std::hash<orvane::ViralHookClip>::operator()(const orvane::ViralHookClip& clip) const noexcept
{
    std::size_t seed = 0;
    orvane::hashField(seed, clip.rank);
    orvane::hashField(seed, clip.title);
    orvane::hashField(seed, clip.start);
    orvane::hashField(seed, clip.end);
    orvane::hashField(seed, clip.duration);
    orvane::hashField(seed, clip.score);
    orvane::hashField(seed, clip.hook);
    orvane::hashField(seed, clip.reason);
    orvane::hashField(seed, clip.cameraCuts);
    orvane::hashField(seed, clip.speakers);
    return seed;
}

std::size_t std::hash<orvane::CameraSwitchSegment>::operator()(
    const orvane::CameraSwitchSegment& segment) const noexcept
{
    std::size_t seed = 0;
    orvane::hashField(seed, segment.speaker);
    orvane::hashField(seed, segment.camera);
    orvane::hashField(seed, segment.cameraLabel);
    orvane::hashField(seed, segment.start);
    orvane::hashField(seed, segment.end);
    orvane::hashField(seed, segment.duration);
    orvane::hashField(seed, segment.excerpt);
    return seed;
}

std::size_t std::hash<orvane::TranscriptWord>::operator()(const orvane::TranscriptWord& word) const noexcept
{
    std::size_t seed = 0;
    orvane::hashField(seed, word.text);
    orvane::hashField(seed, word.start);
    orvane::hashField(seed, word.end);
    return seed;
}

std::size_t std::hash<orvane::LocalBenchmarkMetrics>::operator()(
    const orvane::LocalBenchmarkMetrics& metrics) const noexcept
{
    std::size_t seed = 0;
    orvane::hashField(seed, metrics.cloudBytesUploaded);
    orvane::hashField(seed, metrics.asrRTFx);
    orvane::hashField(seed, metrics.projected2HrAsrSeconds);
    orvane::hashField(seed, metrics.sortformerChunkMs);
    orvane::hashField(seed, metrics.dfn3SnrGainDb);
    orvane::hashField(seed, metrics.noiseFloorAfterDb);
    orvane::hashField(seed, metrics.videoToolboxFps);
    orvane::hashField(seed, metrics.siliconLabel);
    return seed;
}
