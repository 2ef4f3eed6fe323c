#pragma once

#include "ClipFinishing.h"
#include "CropGeometry.h"
#include "VerticalClipPipeline.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The frame-by-frame framing of a clip that follows the speaker, turned into the layers the composer
// cuts from each picture.
namespace orvane {

// A stored picture the layers are cut from: its size and how it is turned upright.
struct PictureGeometry {
    int width = 0;
    int height = 0;
    AffineTransform display;
};

// How many frames of the recording, from the clip's start, a clip's frames are taken from: all of
// them, or up to the end of a tightened clip's last piece.
std::int64_t recordingFrameCount(const VerticalClipJob& job);

// Of a plan made for every recording frame from the clip's start, the entries of the frames a
// tightened clip keeps, so each kept frame is planned as in the whole clip.
template <typename T>
std::vector<T> keptFrames(std::vector<T> plan, const VerticalClipJob& job)
{
    if (job.pieces.empty() || plan.empty()) {
        return plan;
    }
    std::vector<T> kept;
    kept.reserve(static_cast<std::size_t>(job.frameCount));
    for (const ClipPiece& piece : job.pieces) {
        const std::int64_t first = std::llround((piece.startSeconds - job.startSeconds) * job.framesPerSecond);
        for (std::int64_t i = 0; i < piece.frameCount; ++i) {
            const auto index = static_cast<std::size_t>(
                std::clamp<std::int64_t>(first + i, 0, static_cast<std::int64_t>(plan.size()) - 1));
            kept.push_back(plan[index]);
        }
    }
    return kept;
}

// The moving 9:16 cut and the wide layout, frame by frame, from the speakers' segments, each cut from
// the picture job.compose.pictureOfFrame names (`pictures` in that order). Leaves the job's fixed
// layout in place when there is nothing to follow.
void planFollowing(VerticalClipJob& job, const ClipFinishing& finishing, const std::vector<PictureGeometry>& pictures);

} // namespace orvane
