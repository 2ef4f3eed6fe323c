#pragma once

#include "CameraSwitchSegment.h"
#include "Result.h"
#include "TimelineFile.h"
#include "TimelineFrames.h"
#include "TimelineOptions.h"
#include "TimelineRate.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Where the files of an episode recorded as several go on a timeline, for both timeline writers.
namespace orvane {

// Whether a timeline takes its cuts from camera files of their own.
inline bool timelineUsesFiles(const TimelineOptions& options)
{
    return options.sourceHasVideo && options.cameraFiles.size() >= 2;
}

// A camera file's rate as the timelines count it: its own, at least 1 frame a second.
TimelineRate cameraFileRate(const TimelineFile& file);

// How many whole frames at `rate` the file runs, at least one.
std::int64_t fileFrameCount(const TimelineFile& file, TimelineRate rate);

// A stretch of one file on the timeline: `file` indexes the camera or the sound files, `offset`
// and `length` count timeline frames, `source` the file's own frames at its own rate.
struct FileClip {
    std::size_t file = 0;
    std::int64_t offset = 0;
    std::int64_t length = 1;
    FrameSpan source;
};

// Each clip of the timeline from the file of its segment's camera, at that file's own time.
// Fails for a segment whose camera has no file, or a file time that cannot be counted in frames.
Result<std::vector<FileClip>> cameraFileClips(const PlacedTimeline& timeline, TimelineRate rate,
                                              std::span<const CameraSwitchSegment> segments,
                                              std::span<const TimelineFile> cameraFiles);

// Every sound file under the timeline: for each cut (and each kept piece of a tightened cut), the
// part the file covers, from the file's own time there; file by file, in timeline order.
Result<std::vector<FileClip>> soundFileClips(const PlacedTimeline& timeline, TimelineRate rate,
                                             std::span<const TimelineFile> soundFiles);

} // namespace orvane
