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

StudioError badTime(const std::string& what, double seconds, TimelineRate rate)
{
    if (!std::isfinite(seconds)) {
        return {kErrorDomain, kTimeNotFinite,
                "Cannot write the timeline: " + what + " is not a finite number (" +
                    doubleText(seconds) + ")."};
    }
    return {kErrorDomain, kTimeOutOfRange,
            "Cannot write the timeline: " + what + " (" + doubleText(seconds) +
                " s) is too large to count in frames at " + rate.text() + " fps."};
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

Result<TimelineFrames> timelineFrames(double durationSeconds, TimelineRate rate,
                                      std::span<const CameraSwitchSegment> segments,
                                      std::span<const ViralHookClip> hooks,
                                      HighlightEnds highlightEnds)
{
    TimelineFrames frames;
    frames.rate = rate;
    frames.rate.timebase = std::max<std::int64_t>(rate.timebase, 1);

    const auto total = secondsToFrames(durationSeconds, frames.rate);
    if (!total) return badTime("the episode duration", durationSeconds, frames.rate);
    frames.totalFrames = std::max<std::int64_t>(*total, 1);

    // A start fits in [0, 2^63 - 1024] (far less at NTSC rates), so start + 1 and end - start
    // cannot overflow.
    const auto span = [&](double start, double end, bool withEnd,
                          const auto& describe) -> Result<FrameSpan> {
        const auto startFrame = secondsToFrames(start, frames.rate);
        if (!startFrame) return badTime(describe() + " start", start, frames.rate);
        FrameSpan placed{std::max<std::int64_t>(*startFrame, 0), 0};
        placed.end = placed.start + 1;
        if (withEnd) {
            const auto endFrame = secondsToFrames(end, frames.rate);
            if (!endFrame) return badTime(describe() + " end", end, frames.rate);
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
