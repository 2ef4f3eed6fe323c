/*
 * Fills timeline options with an episode's separate camera and sound files, so the timelines can
 * reference each file. Each camera file is opened to read its stored picture size and frame rate,
 * keeping the sequence's size and rate for anything that cannot be read; sound files carry only
 * path, clock, duration and rate.
 */
#include "TimelineEpisodeFiles.h"

#include "EpisodeCameras.h"
#include "MediaDecoder.h"

#include <cmath>

namespace orvane {
namespace {

TimelineFile timelineFile(const EpisodeSource& source, std::int64_t width, std::int64_t height, TimelineRate rate)
{
    return {source.path, source.clock, source.durationSeconds, width, height, rate};
}

// The file's picture as it is stored, or the fallback when the file cannot be opened.
TimelineFile cameraTimelineFile(const EpisodeSource& source, std::int64_t width, std::int64_t height,
                                TimelineRate rate)
{
    TimelineFile file = timelineFile(source, width, height, rate);
    auto video = MediaDecoder::open(source.path, AVMEDIA_TYPE_VIDEO);
    // A file that cannot be opened, a zero size or a non-finite or zero frame rate each leaves the
    // sequence values in place, one field at a time.
    if (!video) return file;
    const AVCodecParameters& picture = *video->stream()->codecpar;
    if (picture.width > 0 && picture.height > 0) {
        file.width = picture.width;
        file.height = picture.height;
    }
    const double fps = nominalFrameRate(*video->stream());
    if (std::isfinite(fps) && fps > 0.0) file.rate = timelineRateForFps(fps);
    return file;
}

} // namespace

void addEpisodeFiles(TimelineOptions& options, const std::vector<EpisodeSource>& sources, std::int64_t width,
                     std::int64_t height, TimelineRate rate)
{
    // Only episodes split into camera files get entries; otherwise the options are left as they
    // were.
    if (!camerasAreFiles(sources)) return;
    for (const EpisodeSource* camera : cameraFiles(sources)) {
        options.cameraFiles.push_back(cameraTimelineFile(*camera, width, height, rate));
    }
    for (const EpisodeSource& source : sources) {
        // Sound files have no picture, so their width and height are 0.
        if (source.kind == SourceKind::sound) options.soundFiles.push_back(timelineFile(source, 0, 0, rate));
    }
}

} // namespace orvane
