/*
 * Holds the preview state that outlives single frames. update copies in the latest inputs,
 * currentFrame picks the picture to draw, and advanceFrame steps the crop spring and fills the
 * uniform block for that picture's size. Both view paths call currentFrame before advanceFrame on
 * every drawn frame, so the crop window is computed for the picture that is actually drawn.
 */
#include "CropPreviewCoordinator.h"

#include "FrameTap.h"
#include "StudioBackdrop.h"

namespace orvane {

void CropPreviewCoordinator::update(const CropPreviewInputs& inputs)
{
    player_ = inputs.player;
    // Only a change of tap drops the kept frame. Resetting the serial to 0 makes the new tap's
    // first differing serial fetch a frame.
    if (inputs.videoOutput != videoOutput_) {
        videoOutput_ = inputs.videoOutput;
        lastVideoFrame_ = QImage();
        lastFrameSerial_ = 0;
    }
    targetCamera_ = inputs.activeCamera;
    cropMode_ = inputs.cropMode;
    showReticle_ = inputs.showReticle;
    playheadTime_ = inputs.playheadTime;
    aim_ = inputs.aim;
    seatCenterX_ = inputs.seatCenterX;
}

const QImage& CropPreviewCoordinator::currentFrame()
{
    if (videoOutput_ != nullptr && player_ != nullptr) {
        const std::uint64_t serial = videoOutput_->frameSerial();
        // Comparing serials avoids copying the frame on every paint. A null latest frame still
        // uses up its serial and leaves the kept frame in place.
        if (serial != lastFrameSerial_) {
            lastFrameSerial_ = serial;
            QImage frame = videoOutput_->latestFrame();
            if (!frame.isNull())
                lastVideoFrame_ = std::move(frame);
        }
    }
    return lastVideoFrame_.isNull() ? backdrop() : lastVideoFrame_;
}

CropUniforms CropPreviewCoordinator::advanceFrame(int textureWidth, int textureHeight)
{
    if (aim_ && cropMode_ == CropFramingMode::single916) {
        // The same window the export cuts around the face, as near the edges as it allows.
        const double aspect = textureHeight >= 1 ? static_cast<double>(textureWidth) / textureHeight : 1.0;
        advanceAimedCropSpring(spring_, *aim_, aspect);
        const CropWindow window = aimedCropWindow(textureWidth, textureHeight, spring_.currentCenterX, *aim_);
        return makeCropUniforms(window, cropMode_, targetCamera_, showReticle_, playheadTime_);
    }
    // A given seat position overrides the camera's default seat.
    advanceCropSpring(spring_, seatCenterX_.value_or(previewTargetCenterX(targetCamera_)));
    const CropWindow window = previewCropWindow(textureWidth, textureHeight, spring_.currentCenterX);
    return makeCropUniforms(window, cropMode_, targetCamera_, showReticle_, playheadTime_);
}

const QImage& CropPreviewCoordinator::backdrop()
{
    // The backdrop is built on the first request and reused after that.
    if (backdrop_.isNull())
        backdrop_ = studioBackdropImage();
    return backdrop_;
}

} // namespace orvane
