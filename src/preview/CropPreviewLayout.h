#pragma once

#include "CropUniforms.h"

#include <optional>
#include <vector>

// Where the preview puts the picture for each framing mode. The fragment shader computes the same
// rectangles per pixel; the QPainter fallback draws them directly, so both show the same crop.
namespace orvane {

// Normalised rectangle, y growing downward: texture coordinates for a source, surface
// coordinates for a target.
struct PreviewRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    bool operator==(const PreviewRect&) const = default;
};

struct PreviewBand {
    PreviewRect source;
    PreviewRect target;
};

struct PreviewLayout {
    // Drawn over the letterbox colour; what no band covers shows that colour.
    std::vector<PreviewBand> bands;
    std::optional<PreviewRect> reticle;
};

// Split mode bands, as fractions of the surface height (the exported 958-pixel bands with their
// 4-pixel gap in a 1920-pixel frame).
inline constexpr float kSplitBandFraction = 958.0f / 1920.0f;
inline constexpr float kSplitLowerBandFraction = 962.0f / 1920.0f;
// Reticle: a square of this fraction of the surface width, centred on the speakers' eye line.
inline constexpr float kReticleWidthFraction = 0.46f;
inline constexpr float kReticleCenterY = 0.42f;
inline constexpr float kReticleArmFraction = 0.22f;
inline constexpr float kReticleStrokeWidth = 2.0f;
// What the surface shows before anything is drawn on it.
inline constexpr RgbaColor kPreviewClearColor{0.043, 0.047, 0.055, 1.0};

PreviewLayout previewLayout(const CropUniforms& uniforms, int textureWidth, int textureHeight,
                            int surfaceWidth, int surfaceHeight);

// The reticle breathes slowly with the playhead.
float reticleOpacity(float timeSeconds);

} // namespace orvane
