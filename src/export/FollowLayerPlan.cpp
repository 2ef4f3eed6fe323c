/*
 * Builds the per-frame layers of a clip that follows the speaker. Framing is planned over every
 * recording frame from the clip's start, reduced to the frames the clip keeps, and each frame is
 * cut from the picture pictureOfFrame names. Frames cut by seat rather than by face reuse their
 * picture's first cut size, so the composer needs few graphs.
 */
#include "FollowLayerPlan.h"

#include "ExportLayerPlan.h"
#include "FollowCropPlan.h"

#include <cmath>
#include <optional>

namespace orvane {

std::int64_t recordingFrameCount(const VerticalClipJob& job)
{
    if (job.pieces.empty()) {
        return job.frameCount;
    }
    const ClipPiece& last = job.pieces.back();
    // Example: clip start 10 s, last piece at 14.5 s, 30 fps, 60 frames: llround(135) + 60 = 195
    // frames.
    return std::llround((last.startSeconds - job.startSeconds) * job.framesPerSecond) + last.frameCount;
}

void planFollowing(VerticalClipJob& job, const ClipFinishing& finishing, const std::vector<PictureGeometry>& pictures)
{
    std::vector<FrameFraming> framing = planFollowFraming(*finishing.followSegments, job.startSeconds,
                                                          recordingFrameCount(job), job.framesPerSecond, finishing.faces);
    if (framing.empty() || pictures.empty()) {
        return;
    }
    framing = keptFrames(std::move(framing), job);
    const auto pictureOf = [&](std::size_t frame) {
        const std::vector<std::size_t>& shown = job.compose.pictureOfFrame;
        // Frames past the end of pictureOfFrame show its last picture; an empty list means picture
        // 0.
        return shown.empty() ? std::size_t{0} : shown[std::min(frame, shown.size() - 1)];
    };
    const auto cutAt = [&](const FrameFraming& frame, const PictureGeometry& picture) {
        std::optional<FaceAim> aim = frame.aim;
        if (aim) {
            // The window is centred where the spring is, on its way to the face.
            aim->centerX = frame.centerX;
        }
        const auto layers = planExportLayers(CropFramingMode::single916, picture.width, picture.height,
                                             picture.display, frame.centerX, aim);
        // An empty plan becomes a default LayerPlan, whose zero width marks a frame with nothing
        // to show.
        return layers.empty() ? LayerPlan{} : layers.front();
    };
    // Each picture's first cut: its seat cuts keep that size, so they share one graph.
    std::vector<std::optional<LayerPlan>> firstCuts(pictures.size());
    for (std::size_t i = 0; i < framing.size(); ++i) {
        std::optional<LayerPlan>& first = firstCuts[std::min(pictureOf(i), pictures.size() - 1)];
        if (!first) {
            first = cutAt(framing[i], pictures[std::min(pictureOf(i), pictures.size() - 1)]);
            // This return comes before any change to job.compose, so a picture without a usable
            // first cut leaves the whole job as it was.
            if (first->sourceRect.width <= 0) {
                return;
            }
        }
    }
    job.compose.wideDescriptions.clear();
    for (const PictureGeometry& picture : pictures) {
        job.compose.wideDescriptions.push_back(layerFilterDescription(
            planExportLayers(CropFramingMode::wide, picture.width, picture.height, picture.display, 0.5),
            picture.width, picture.height));
    }
    job.compose.followLayers.reserve(framing.size());
    for (std::size_t i = 0; i < framing.size(); ++i) {
        const std::size_t shown = std::min(pictureOf(i), pictures.size() - 1);
        const PictureGeometry& picture = pictures[shown];
        const LayerPlan& first = *firstCuts[shown];
        LayerPlan cut = cutAt(framing[i], picture);
        // Face-aimed cuts keep their own size; each distinct size later gets its own graph.
        if (!framing[i].aim || cut.sourceRect.width <= 0) {
            // A cut by seat keeps the size the first one was built with; only its corner moves.
            PixelRect& crop = cut.sourceRect;
            crop.width = first.sourceRect.width;
            crop.height = first.sourceRect.height;
            // Clamping keeps the reused size inside the picture; a picture smaller than the cut
            // pins the corner at 0.
            crop.x = std::clamp(crop.x, 0, std::max(picture.width - first.sourceRect.width, 0));
            crop.y = std::clamp(crop.y, 0, std::max(picture.height - first.sourceRect.height, 0));
            cut.turn = first.turn;
            cut.frameRect = first.frameRect;
        }
        job.compose.followLayers.push_back(cut);
    }
    job.compose.framing = std::move(framing);
}

} // namespace orvane
