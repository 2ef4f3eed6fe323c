/*
 * Works out which camera each output frame of a clip shows and opens each camera's file once, so
 * the picture of every frame can be read from the right decoder. camerasOfFrames yields one camera
 * per frame. openCameraFileClip walks that list, opening a file the first time its camera appears
 * and recording, for each frame, an index into `files`. The decoder already open on `firstPath` is
 * handed over rather than opening that file a second time.
 */
#include "CameraFileClip.h"

#include "EpisodeCameras.h"
#include "FollowLayerPlan.h"
#include "SegmentShownAt.h"

#include <algorithm>
#include <optional>

namespace orvane {

// A fixed cut fills job.frameCount entries with one camera. A followed cut looks up the segment
// shown at each recording frame's time and passes the list to keptFrames.
std::vector<std::int64_t> camerasOfFrames(const VerticalClipJob& job, const ClipFinishing& finishing, bool following)
{
    const auto withFile = [&](std::int64_t camera) -> std::int64_t {
        return cameraFile(finishing.sources, camera) != nullptr ? camera : 1;
    };
    if (!following || !finishing.followSegments || finishing.followSegments->empty()) {
        return std::vector<std::int64_t>(static_cast<std::size_t>(job.frameCount), withFile(finishing.camera));
    }
    const std::vector<CameraSwitchSegment>& segments = *finishing.followSegments;
    SegmentShownAtLookup shownAt(segments);
    const std::int64_t frames = recordingFrameCount(job);
    std::vector<std::int64_t> cameras;
    cameras.reserve(static_cast<std::size_t>(frames));
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        // Frame times step from the clip's start: at startSeconds 10 and 25 frames per second,
        // frame 5 is at 10.2 s.
        const double seconds = job.startSeconds + static_cast<double>(frame) / job.framesPerSecond;
        cameras.push_back(withFile(segments[*shownAt(seconds)].camera));
    }
    return keptFrames(std::move(cameras), job);
}

Result<CameraFileClip> openCameraFileClip(const VerticalClipJob& job, const ClipFinishing& finishing, bool following,
                                          MediaDecoder first, const std::filesystem::path& firstPath)
{
    // Held in an optional so it is handed over at most once; if no frame's file has firstPath, it
    // is destroyed on return.
    std::optional<MediaDecoder> unused(std::move(first));
    CameraFileClip clip;
    std::vector<std::int64_t> opened;
    for (const std::int64_t camera : camerasOfFrames(job, finishing, following)) {
        // `opened` and clip.files grow together, so a camera's position in `opened` is also its
        // file's index in clip.files.
        const auto found = std::find(opened.begin(), opened.end(), camera);
        if (found != opened.end()) {
            clip.pictureOfFrame.push_back(static_cast<std::size_t>(found - opened.begin()));
            continue;
        }
        const EpisodeSource& file = *cameraFile(finishing.sources, camera);
        const std::filesystem::path path = file.path;
        std::optional<MediaDecoder> decoder;
        // Paths are compared as written, so the same file named another way opens a second
        // decoder.
        if (unused && path == firstPath) {
            decoder.emplace(std::move(*unused));
            unused.reset();
        } else if (auto made = MediaDecoder::open(path, AVMEDIA_TYPE_VIDEO)) {
            decoder.emplace(std::move(made.value()));
        } else {
            // Files opened so far are closed with `clip` when this returns.
            return cameraFileError(path, made.error());
        }
        clip.files.emplace_back(std::move(*decoder), file.clock);
        clip.pictureOfFrame.push_back(opened.size());
        opened.push_back(camera);
    }
    return clip;
}

} // namespace orvane
