#pragma once

#include "CropFramingMode.h"
#include "CropGeometry.h"

#include <array>
#include <cstdint>

// The block the preview hands its fragment shader each frame: eight 32-bit floats, 32 bytes.
namespace orvane {

struct CropUniforms {
    float cropOriginX = 0.0f;
    float cropOriginY = 0.0f;
    float cropWidth = 1.0f;
    float cropHeight = 1.0f;
    float mode = 0.0f;
    float secondaryCenterX = 0.34f;
    float reticle = 0.0f;
    float time = 0.0f;

    bool operator==(const CropUniforms&) const = default;
};
static_assert(sizeof(CropUniforms) == 32, "the shader reads exactly eight packed floats");

inline constexpr int kCropUniformsByteCount = 32;
inline constexpr int kCropUniformsFloatCount = 8;

CropUniforms makeCropUniforms(const CropWindow& window, CropFramingMode mode,
                              std::int64_t targetCamera, bool showReticle, double playheadSeconds);

// The block as little-endian bytes, in field order with no padding.
std::array<std::uint8_t, kCropUniformsByteCount> cropUniformBytes(const CropUniforms& uniforms);

// The same values in field order, as handed to the GL as two vec4s.
std::array<float, kCropUniformsFloatCount> cropUniformFloats(const CropUniforms& uniforms);

} // namespace orvane
