#include "FileClips.h"

#include "SecondsToFrames.h"

#include <algorithm>
#include <string>

namespace orvane {
namespace {

constexpr const char* kErrorDomain = "Timeline";
constexpr std::int64_t kCameraWithoutFile = 3;

double secondsAt(std::int64_t frame, TimelineRate rate)
{
    return static_cast<double>(frame) * static_cast<double>(rate.denominator()) /
           static_cast<double>(rate.numerator());
}

// The frame of `file` (counted at `fileRate`) shown at timeline-rate frame `episodeFrame` of the
// episode; a moment a hair before the file starts is its first frame.
Result<std::int64_t> fileFrame(const TimelineFile& file, TimelineRate fileRate, std::int64_t episodeFrame,
                               TimelineRate rate)
{
    const double seconds = file.clock.fileTime(secondsAt(episodeFrame, rate));
    const auto frame = secondsToFrames(seconds, fileRate);
    if (!frame) return timelineTimeError("the time in " + file.path.filename().string(), seconds, fileRate);
    return std::max<std::int64_t>(*frame, 0);
}

// The file's frames shown over `episode`: from the file's own time at its start, for as long as
// the stretch lasts. Played at its own speed, so a drifting file is put right at every cut rather
// than stretched.
Result<FrameSpan> fileSpan(const TimelineFile& file, TimelineRate fileRate, FrameSpan episode, TimelineRate rate)
{
    const auto start = fileFrame(file, fileRate, episode.start, rate);
    if (!start) return start.error();
    const double seconds = secondsAt(episode.end - episode.start, rate);
    const auto length = secondsToFrames(seconds, fileRate);
    if (!length) return timelineTimeError("a stretch of " + file.path.filename().string(), seconds, fileRate);
    return FrameSpan{*start, *start + std::max<std::int64_t>(*length, 1)};
}

} // namespace

TimelineRate cameraFileRate(const TimelineFile& file)
{
    TimelineRate rate = file.rate;
    rate.timebase = std::max<std::int64_t>(rate.timebase, 1);
    return rate;
}

std::int64_t fileFrameCount(const TimelineFile& file, TimelineRate rate)
{
    return std::max<std::int64_t>(secondsToFrames(file.durationSeconds, rate).value_or(1), 1);
}

Result<std::vector<FileClip>> cameraFileClips(const PlacedTimeline& timeline, TimelineRate rate,
                                              std::span<const CameraSwitchSegment> segments,
                                              std::span<const TimelineFile> cameraFiles)
{
    std::vector<FileClip> clips;
    clips.reserve(timeline.clips.size());
    for (const TimelineClip& clip : timeline.clips) {
        const CameraSwitchSegment& segment = segments[clip.segment];
        if (segment.camera < 1 || segment.camera > static_cast<std::int64_t>(cameraFiles.size())) {
            return StudioError{kErrorDomain, kCameraWithoutFile,
                               "Cannot write the timeline: " + timelineSegmentName(segment, clip.segment) +
                                   " shows camera " + std::to_string(segment.camera) + ", but the episode has " +
                                   std::to_string(cameraFiles.size()) + " camera files."};
        }
        const auto file = static_cast<std::size_t>(segment.camera - 1);
        const TimelineFile& source = cameraFiles[file];
        auto span = fileSpan(source, cameraFileRate(source), clip.source, rate);
        if (!span) return span.error();
        clips.push_back({file, clip.offset, clip.source.end - clip.source.start, span.value()});
    }
    return clips;
}

Result<std::vector<FileClip>> soundFileClips(const PlacedTimeline& timeline, TimelineRate rate,
                                             std::span<const TimelineFile> soundFiles)
{
    std::vector<FileClip> clips;
    for (std::size_t file = 0; file < soundFiles.size(); ++file) {
        const TimelineFile& sound = soundFiles[file];
        const double coverStart = sound.clock.offsetSeconds;
        const double coverEnd = sound.clock.episodeTime(sound.durationSeconds);
        const auto first = secondsToFrames(coverStart, rate);
        if (!first) return timelineTimeError("the start of " + sound.path.filename().string(), coverStart, rate);
        const auto last = secondsToFrames(coverEnd, rate);
        if (!last) return timelineTimeError("the end of " + sound.path.filename().string(), coverEnd, rate);
        // A clip per cut, each from the file's own time there: a drifting recorder is put right at
        // every cut, as the pictures are, instead of drifting off over the whole episode.
        for (const TimelineClip& clip : timeline.clips) {
            const FrameSpan covered{std::max(clip.source.start, *first), std::min(clip.source.end, *last)};
            if (covered.end <= covered.start) continue;
            auto span = fileSpan(sound, rate, covered, rate);
            if (!span) return span.error();
            clips.push_back({file, clip.offset + covered.start - clip.source.start, covered.end - covered.start,
                             span.value()});
        }
    }
    return clips;
}

} // namespace orvane
