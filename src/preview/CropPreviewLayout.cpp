/*
 * Computes, for each framing mode, the source rectangles in the texture and the target rectangles
 * on the surface that both preview paths draw. A mode below 0.5 crops the uniform window and trims
 * it to cover the surface. A mode below 1.5 splits the surface into two bands that follow the two
 * speakers. Any other mode letterboxes the whole picture.
 */
#include "CropPreviewLayout.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

float aspectOf(int width, int height)
{
    // Zero sizes are clamped to 1, so an empty texture or surface gives a finite aspect instead of
    // a division by zero.
    return static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
}

// The part of a full-height window of `windowAspect` (pixels) that covers a surface of
// `surfaceAspect` without distortion, centred in the window.
PreviewRect coverWindow(PreviewRect window, float windowAspect, float surfaceAspect)
{
    // For example, a 9:16 window (0.5625) on a 0.5 surface keeps 0.5 / 0.5625 ≈ 0.889 of the
    // window's width, trimmed equally from both sides.
    if (surfaceAspect < windowAspect) {
        const float keep = surfaceAspect / windowAspect;
        return {window.x + window.width * (1.0f - keep) / 2.0f, window.y, window.width * keep,
                window.height};
    }
    const float keep = windowAspect / surfaceAspect;
    return {window.x, window.y + window.height * (1.0f - keep) / 2.0f, window.width,
            window.height * keep};
}

PreviewRect splitBandSource(float centerX, float bandAspect, float textureAspect)
{
    // The band's width is taken as a fraction of the texture. For a 16:9 texture and a 9:16
    // surface, bandAspect ≈ 0.5625 / 0.499 ≈ 1.127, so the width is ≈ 0.634; the origin is clamped
    // so the band stays inside the picture.
    const float width = bandAspect / textureAspect;
    if (width <= 1.0f) {
        const float originX = std::min(std::max(centerX - width / 2.0f, 0.0f), 1.0f - width);
        return {originX, 0.0f, width, 1.0f};
    }
    // A band wider than the texture takes the full width and a vertically centred slice instead.
    const float height = textureAspect / bandAspect;
    return {0.0f, (1.0f - height) / 2.0f, 1.0f, height};
}

} // namespace

PreviewLayout previewLayout(const CropUniforms& uniforms, int textureWidth, int textureHeight,
                            int surfaceWidth, int surfaceHeight)
{
    const float textureAspect = aspectOf(textureWidth, textureHeight);
    const float surfaceAspect = aspectOf(surfaceWidth, surfaceHeight);
    PreviewLayout layout;

    if (uniforms.mode < 0.5f) {
        const PreviewRect window{uniforms.cropOriginX, uniforms.cropOriginY, uniforms.cropWidth,
                                 uniforms.cropHeight};
        // This converts the window's normalised width to pixels so its aspect compares with the
        // surface's pixel aspect.
        const float windowAspect = uniforms.cropWidth * textureAspect / uniforms.cropHeight;
        layout.bands.push_back({coverWindow(window, windowAspect, surfaceAspect), {}});
        if (uniforms.reticle > 0.5f) {
            // Multiplying by the surface aspect makes the reticle square in pixels: 0.46·W wide
            // and 0.46·(W/H)·H = 0.46·W tall.
            const float height = kReticleWidthFraction * surfaceAspect;
            layout.reticle = PreviewRect{(1.0f - kReticleWidthFraction) / 2.0f,
                                         kReticleCenterY - height / 2.0f, kReticleWidthFraction,
                                         height};
        }
        return layout;
    }

    if (uniforms.mode < 1.5f) {
        // Left speaker above, right speaker below, as in the exported split picture.
        const float primaryX = uniforms.cropOriginX + uniforms.cropWidth / 2.0f;
        // Sorting by x puts the left speaker in the upper band whichever of the two is the primary
        // one.
        const float upperX = std::min(primaryX, uniforms.secondaryCenterX);
        const float lowerX = std::max(primaryX, uniforms.secondaryCenterX);
        const float bandAspect = surfaceAspect / kSplitBandFraction;
        layout.bands.push_back({splitBandSource(upperX, bandAspect, textureAspect),
                                {0.0f, 0.0f, 1.0f, kSplitBandFraction}});
        layout.bands.push_back({splitBandSource(lowerX, bandAspect, textureAspect),
                                {0.0f, kSplitLowerBandFraction, 1.0f, kSplitBandFraction}});
        return layout;
    }

    // Wide: the whole picture, letterboxed.
    PreviewRect target;
    // For example, a 16:9 picture on a 4:3 surface fills ≈ 0.75 of the height and is centred
    // vertically.
    if (surfaceAspect < textureAspect) {
        target.height = surfaceAspect / textureAspect;
        target.y = (1.0f - target.height) / 2.0f;
    } else {
        target.width = textureAspect / surfaceAspect;
        target.x = (1.0f - target.width) / 2.0f;
    }
    layout.bands.push_back({{}, target});
    return layout;
}

float reticleOpacity(float timeSeconds)
{
    // The opacity swings between 0.52 and 0.92 with a period of 2π/3 ≈ 2.09 seconds.
    return 0.72f + 0.2f * std::sin(timeSeconds * 3.0f);
}

} // namespace orvane
