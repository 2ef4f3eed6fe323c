#pragma once

#include "CameraFileFrames.h"
#include "ClipFinishing.h"
#include "MediaDecoder.h"
#include "Result.h"
#include "VerticalClipPipeline.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Which camera file each frame of a clip of an episode recorded as several camera files shows.
namespace orvane {

// The camera each output frame of `job` shows: with `following`, the camera of the segment shown at
// the frame's time (as the preview shows it), else finishing.camera. A camera without a file (a
// damaged project) shows camera 1, the wide shot.
std::vector<std::int64_t> camerasOfFrames(const VerticalClipJob& job, const ClipFinishing& finishing, bool following);

// The camera files a clip shows, each opened once, in the order they first appear.
struct CameraFileClip {
    std::vector<CameraFileFrames> files;
    // Per output frame, the file it shows.
    std::vector<std::size_t> pictureOfFrame;
};

// Opens the files the frames of `job` show (see camerasOfFrames); `first`, already open on
// `firstPath`, is used again for the file at that path. A file that cannot be opened fails with an
// error naming it.
Result<CameraFileClip> openCameraFileClip(const VerticalClipJob& job, const ClipFinishing& finishing, bool following,
                                          MediaDecoder first, const std::filesystem::path& firstPath);

} // namespace orvane
