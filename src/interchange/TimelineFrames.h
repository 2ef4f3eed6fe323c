#pragma once

#include "CameraSwitchSegment.h"
#include "Result.h"
#include "TightenedCut.h"
#include "TimelineRate.h"
#include "ViralHookClip.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvane {

struct FrameSpan {
    std::int64_t start = 0;
    std::int64_t end = 1;
};

// Whether a writer places highlights as spans (XMEML markers) or only by their start (FCPXML).
enum class HighlightEnds { unused, used };

// Every time of an episode as whole frames, as both timeline writers place them: starts before 0
// at frame 0, every span at least one frame long, the episode at least one frame. A whole rate
// below 1 is taken as 1.
struct TimelineFrames {
    TimelineRate rate{1};
    std::int64_t totalFrames = 1;
    std::vector<FrameSpan> segments;
    std::vector<FrameSpan> highlights;
};

// "Cannot write the timeline: ..." for a time of `what` that is not finite or too large to count
// in frames at `rate`.
StudioError timelineTimeError(const std::string& what, double seconds, TimelineRate rate);
// "segment 3 (Cam 2, SPEAKER_01)": segment `index` (0-based) as the timeline's messages name it.
std::string timelineSegmentName(const CameraSwitchSegment& segment, std::size_t index);

// Fails, naming the item, when a time the writer uses is not a finite number or its frame count
// does not fit a signed 64-bit integer; a document with such a time would be garbage.
Result<TimelineFrames> timelineFrames(double durationSeconds, TimelineRate rate,
                                      std::span<const CameraSwitchSegment> segments,
                                      std::span<const ViralHookClip> hooks,
                                      HighlightEnds highlightEnds);

// One clip of a timeline: the segment it shows, the source frames it takes and where on the
// timeline it begins.
struct TimelineClip {
    std::size_t segment = 0;
    FrameSpan source;
    std::int64_t offset = 0;
};

// The clips and highlights of a timeline of `kept` pieces (seconds): each segment cut to the
// pieces it crosses, in order and without gaps, and each highlight moved with the cut (one that
// starts in a removed stretch starts where the next piece does). Without pieces, every segment
// in place and the highlights as they are.
struct PlacedTimeline {
    std::vector<TimelineClip> clips;
    std::int64_t totalFrames = 1;
    std::vector<FrameSpan> highlights;
};
PlacedTimeline placeOnPieces(const TimelineFrames& frames, std::span<const SourceRange> kept);

} // namespace orvane
