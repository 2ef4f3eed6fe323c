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

StudioError badTime(const std::string& what, double seconds, std::int64_t fps)
{
    if (!std::isfinite(seconds)) {
        return {kErrorDomain, kTimeNotFinite,
                "Cannot write the timeline: " + what + " is not a finite number (" +
                    doubleText(seconds) + ")."};
    }
    return {kErrorDomain, kTimeOutOfRange,
            "Cannot write the timeline: " + what + " (" + doubleText(seconds) +
                " s) is too large to count in frames at " + std::to_string(fps) + " fps."};
}

std::string segmentName(const CameraSwitchSegment& segment, std::size_t index)
{
    return "segment " + std::to_string(index + 1) + " (" + segment.cameraLabel + ", " +
           segment.speaker + ")";
}

std::string highlightName(const ViralHookClip& hook)
{
    return "highlight #" + std::to_string(hook.rank) + " (" + hook.title + ")";
}

} // namespace

Result<TimelineFrames> timelineFrames(double durationSeconds, std::int64_t fps,
                                      std::span<const CameraSwitchSegment> segments,
                                      std::span<const ViralHookClip> hooks,
                                      HighlightEnds highlightEnds)
{
    TimelineFrames frames;
    frames.fps = std::max<std::int64_t>(fps, 1);

    const auto total = secondsToFrames(durationSeconds, frames.fps);
    if (!total) return badTime("the episode duration", durationSeconds, frames.fps);
    frames.totalFrames = std::max<std::int64_t>(*total, 1);

    // A start fits in [0, 2^63 - 1024], so start + 1 and end - start cannot overflow.
    const auto span = [&](double start, double end, bool withEnd,
                          const auto& describe) -> Result<FrameSpan> {
        const auto startFrame = secondsToFrames(start, frames.fps);
        if (!startFrame) return badTime(describe() + " start", start, frames.fps);
        FrameSpan placed{std::max<std::int64_t>(*startFrame, 0), 0};
        placed.end = placed.start + 1;
        if (withEnd) {
            const auto endFrame = secondsToFrames(end, frames.fps);
            if (!endFrame) return badTime(describe() + " end", end, frames.fps);
            placed.end = std::max(*endFrame, placed.start + 1);
        }
        return placed;
    };

    frames.segments.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CameraSwitchSegment& segment = segments[i];
        auto placed = span(segment.start, segment.end, true,
                           [&] { return segmentName(segment, i); });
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

} // namespace orvane
