#pragma once

#include "CropFramingMode.h"
#include "CropGeometry.h"

#include <cstdint>
#include <optional>

namespace orvane {

class FrameTap;
class MediaPlayer;

// What the enclosing view hands the live preview on every update. The player and the frame tap
// belong to their owner (the view model); the preview only reads them and must be given new ones
// (or null) before the old ones go away.
struct CropPreviewInputs {
    MediaPlayer* player = nullptr;
    FrameTap* videoOutput = nullptr;
    std::int64_t activeCamera = 1;
    CropFramingMode cropMode = CropFramingMode::single916;
    bool showReticle = true;
    double playheadTime = 0.0;
    // The speaker's face the cut follows, when the analysis found it; else the camera's seat.
    std::optional<FaceAim> aim;
    // Where the cut sits without a face, as a fraction of the picture's width; absent: the active
    // camera's seat in the one picture (previewTargetCenterX).
    std::optional<float> seatCenterX;
};

} // namespace orvane
