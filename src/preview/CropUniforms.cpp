/*
 * Builds the uniform block the preview's fragment shader reads each frame from the crop window and
 * preview settings, then flattens it to eight floats or to 32 bytes. The byte form is built from
 * the float form, so both keep the same field order.
 */
#include "CropUniforms.h"

#include <bit>

namespace orvane {

CropUniforms makeCropUniforms(const CropWindow& window, CropFramingMode mode,
                              std::int64_t targetCamera, bool showReticle, double playheadSeconds)
{
    // The crop always spans the full frame height: the y origin is fixed at 0 and the height at 1,
    // and only the x origin and width come from the window.
    return {
        window.originX,
        0.0f,
        window.width,
        1.0f,
        shaderValue(mode),
        splitSecondaryCenterX(targetCamera),
        showReticle ? 1.0f : 0.0f,
        static_cast<float>(playheadSeconds),
    };
}

std::array<float, kCropUniformsFloatCount> cropUniformFloats(const CropUniforms& uniforms)
{
    return {uniforms.cropOriginX, uniforms.cropOriginY, uniforms.cropWidth, uniforms.cropHeight,
            uniforms.mode,        uniforms.secondaryCenterX, uniforms.reticle, uniforms.time};
}

std::array<std::uint8_t, kCropUniformsByteCount> cropUniformBytes(const CropUniforms& uniforms)
{
    std::array<std::uint8_t, kCropUniformsByteCount> bytes{};
    std::size_t at = 0;
    for (const float value : cropUniformFloats(uniforms)) {
        // bit_cast keeps the float's exact bits. For example, 1.0f gives 0x3F800000, which the
        // loop below writes as 00 00 80 3F.
        const auto bits = std::bit_cast<std::uint32_t>(value);
        // Written byte by byte so the order is little-endian whatever the host is.
        for (int shift = 0; shift < 32; shift += 8)
            bytes[at++] = static_cast<std::uint8_t>(bits >> shift);
    }
    return bytes;
}

} // namespace orvane
