#pragma once

#include "CropGeometry.h"
#include "CropPreviewInputs.h"
#include "CropUniforms.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace orvane {

// The preview's long-lived state, apart from any drawing API: the inputs of the last update, the
// crop spring, and the picture to draw (the newest video frame, the last one kept while nothing new
// arrives, or the studio backdrop). Main thread only.
class CropPreviewCoordinator {
public:
    // Copies the inputs in. A different frame tap (null counts as one) forgets the kept frame, so
    // nothing of the previous video shows for the new one. The spring is never touched here.
    void update(const CropPreviewInputs& inputs);

    // The picture of the next drawn frame: a new frame from the tap when one arrived, else the kept
    // frame, else the backdrop. Never a null image.
    const QImage& currentFrame();

    // One drawn frame: the spring advances one step towards the target camera, then the block is
    // filled for a picture of the given size.
    CropUniforms advanceFrame(int textureWidth, int textureHeight);

    const CropSpringState& spring() const { return spring_; }
    std::int64_t targetCamera() const { return targetCamera_; }
    CropFramingMode cropMode() const { return cropMode_; }
    bool showReticle() const { return showReticle_; }
    double playheadTime() const { return playheadTime_; }
    bool hasVideoFrame() const { return !lastVideoFrame_.isNull(); }

private:
    const QImage& backdrop();

    MediaPlayer* player_ = nullptr;
    FrameTap* videoOutput_ = nullptr;
    std::int64_t targetCamera_ = 1;
    CropFramingMode cropMode_ = CropFramingMode::single916;
    bool showReticle_ = true;
    double playheadTime_ = 0.0;
    std::optional<FaceAim> aim_;
    std::optional<float> seatCenterX_;
    CropSpringState spring_;

    QImage lastVideoFrame_;
    std::uint64_t lastFrameSerial_ = 0;
    QImage backdrop_;
};

} // namespace orvane
