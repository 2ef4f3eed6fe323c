/*
 * Turns the episode's times in seconds into whole frames for the timeline writers. timelineFrames
 * converts the duration, the segments and the highlights in one pass and stops at the first time
 * that cannot be counted. placeOnPieces then lays those frames out along the kept pieces of a
 * tightened cut: it joins the pieces end to end, clips the segments to them, removes any overlap
 * between clips and moves the highlights with the cut.
 */
#include "TimelineFrames.h"

#include "DoubleText.h"
#include "SecondsToFrames.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace orvane {
namespace {

constexpr const char* kErrorDomain = "Timeline";
constexpr std::int64_t kTimeNotFinite = 1;
constexpr std::int64_t kTimeOutOfRange = 2;

} // namespace

StudioError timelineTimeError(const std::string& what, double seconds, TimelineRate rate)
{
    // A time that is not finite gets code 1; any other failed conversion is reported as out of
    // range with code 2.
    if (!std::isfinite(seconds)) {
        return {kErrorDomain, kTimeNotFinite,
                "Cannot write the timeline: " + what + " is not a finite number (" +
                    doubleText(seconds) + ")."};
    }
    return {kErrorDomain, kTimeOutOfRange,
            "Cannot write the timeline: " + what + " (" + doubleText(seconds) +
                " s) is too large to count in frames at " + rate.text() + " fps."};
}

std::string timelineSegmentName(const CameraSwitchSegment& segment, std::size_t index)
{
    return "segment " + std::to_string(index + 1) + " (" + segment.cameraLabel + ", " +
           segment.speaker + ")";
}

namespace {

std::string highlightName(const ViralHookClip& hook)
{
    return "highlight #" + std::to_string(hook.rank) + " (" + hook.title + ")";
}

} // namespace

Result<TimelineFrames> timelineFrames(double durationSeconds, TimelineRate rate,
                                      std::span<const CameraSwitchSegment> segments,
                                      std::span<const ViralHookClip> hooks,
                                      HighlightEnds highlightEnds)
{
    TimelineFrames frames;
    frames.rate = rate;
    // Every later conversion uses frames.rate, so a timebase of 0 or less is counted as 1 fps
    // throughout.
    frames.rate.timebase = std::max<std::int64_t>(rate.timebase, 1);

    const auto total = secondsToFrames(durationSeconds, frames.rate);
    if (!total) return timelineTimeError("the episode duration", durationSeconds, frames.rate);
    frames.totalFrames = std::max<std::int64_t>(*total, 1);

    // A start fits in [0, 2^63 - 1024] (far less at NTSC rates), so start + 1 and end - start
    // cannot overflow.
    const auto span = [&](double start, double end, bool withEnd,
                          const auto& describe) -> Result<FrameSpan> {
        const auto startFrame = secondsToFrames(start, frames.rate);
        if (!startFrame) return timelineTimeError(describe() + " start", start, frames.rate);
        // A start before 0 moves to frame 0. With an end, it lands at least one frame after the
        // start: a segment from 2.0 s to 2.01 s at 30 fps gives start 60, end frame round(60.3) =
        // 60, raised to 61.
        FrameSpan placed{std::max<std::int64_t>(*startFrame, 0), 0};
        placed.end = placed.start + 1;
        // Without ends, a highlight is just its start frame plus one.
        if (withEnd) {
            const auto endFrame = secondsToFrames(end, frames.rate);
            if (!endFrame) return timelineTimeError(describe() + " end", end, frames.rate);
            placed.end = std::max(*endFrame, placed.start + 1);
        }
        return placed;
    };

    frames.segments.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CameraSwitchSegment& segment = segments[i];
        // The name is only built when a conversion fails, inside timelineTimeError's message.
        auto placed = span(segment.start, segment.end, true,
                           [&] { return timelineSegmentName(segment, i); });
        if (!placed) return placed.error();
        frames.segments.push_back(placed.value());
    }

    frames.highlights.reserve(hooks.size());
    for (const ViralHookClip& hook : hooks) {
        auto placed = span(hook.start, hook.end, highlightEnds == HighlightEnds::used,
                           [&] { return highlightName(hook); });
        if (!placed) return placed.error();
        frames.highlights.push_back(placed.value());
    }
    return frames;
}

PlacedTimeline placeOnPieces(const TimelineFrames& frames, std::span<const SourceRange> kept)
{
    PlacedTimeline placed;
    // With no pieces, each segment becomes one clip at its own source frames, and the clips follow
    // segment order.
    if (kept.empty()) {
        for (std::size_t i = 0; i < frames.segments.size(); ++i) {
            placed.clips.push_back({i, frames.segments[i], frames.segments[i].start});
        }
        placed.totalFrames = frames.totalFrames;
        placed.highlights = frames.highlights;
        return placed;
    }
    // The pieces on whole frames, each at least one, none overlapping the one before.
    std::vector<FrameSpan> pieces;
    std::int64_t previousEnd = 0;
    for (const SourceRange& piece : kept) {
        // A start that cannot be counted falls back to frame 0 and an end to the episode's last
        // frame. Clamping to previousEnd removes overlaps: kept pieces 0–1 s and 0.9–2 s at 30 fps
        // become frames 0–30 and 30–60.
        const std::int64_t start = std::max(secondsToFrames(piece.start, frames.rate).value_or(0), previousEnd);
        const std::int64_t end =
            std::min(secondsToFrames(piece.end, frames.rate).value_or(frames.totalFrames), frames.totalFrames);
        // A piece with nothing left after clamping is dropped and does not move previousEnd.
        if (end > start) {
            pieces.push_back({start, end});
            previousEnd = end;
        }
    }
    // Source frame to timeline frame; a removed frame goes to where the next piece begins.
    const auto onTimeline = [&](std::int64_t frame) {
        // Sums the lengths of the pieces that come before the frame. With pieces 0–30 and 60–90,
        // frame 70 maps to 30 + 10 = 40, removed frame 45 maps to 30, and frame 100, past every
        // piece, maps to 60.
        std::int64_t before = 0;
        for (const FrameSpan& piece : pieces) {
            if (frame < piece.start) {
                return before;
            }
            if (frame < piece.end) {
                return before + frame - piece.start;
            }
            before += piece.end - piece.start;
        }
        return before;
    };
    std::int64_t offset = 0;
    // The clips are built piece by piece, and offset adds up the lengths of the pieces already
    // laid, so every clip lands straight after the one before.
    for (const FrameSpan& piece : pieces) {
        for (std::size_t i = 0; i < frames.segments.size(); ++i) {
            const FrameSpan& segment = frames.segments[i];
            const std::int64_t start = std::max(segment.start, piece.start);
            const std::int64_t end = std::min(segment.end, piece.end);
            if (end > start) {
                placed.clips.push_back({i, {start, end}, offset + start - piece.start});
            }
        }
        offset += piece.end - piece.start;
    }
    // Segments may overlap; the spine and the track take each frame once, from the earlier clip.
    std::sort(placed.clips.begin(), placed.clips.end(),
              [](const TimelineClip& a, const TimelineClip& b) { return a.offset < b.offset; });
    std::vector<TimelineClip> sequential;
    std::int64_t reached = 0;
    for (TimelineClip clip : placed.clips) {
        // If a clip starts before the end of the frames already taken, its front is cut off. A
        // clip at offset 40 taking source 100–120, with reached at 45, becomes offset 45 and
        // source 105–120. A clip that is covered completely is dropped.
        const std::int64_t skip = std::max<std::int64_t>(reached - clip.offset, 0);
        clip.offset += skip;
        clip.source.start += skip;
        if (clip.source.end > clip.source.start) {
            reached = clip.offset + clip.source.end - clip.source.start;
            sequential.push_back(clip);
        }
    }
    placed.clips = std::move(sequential);
    // The length is the total of all kept pieces. If no piece survived, the timeline has no clips
    // and still runs one frame.
    placed.totalFrames = std::max<std::int64_t>(offset, 1);
    for (const FrameSpan& highlight : frames.highlights) {
        // A highlight that maps past the last frame is pulled back onto it, so every highlight
        // stays on the timeline and lasts at least one frame.
        const std::int64_t start = std::min(onTimeline(highlight.start), placed.totalFrames - 1);
        placed.highlights.push_back({start, std::max(onTimeline(highlight.end), start + 1)});
    }
    return placed;
}

} // namespace orvane
