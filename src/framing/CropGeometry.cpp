/*
 * Turns the 9:16 framing into numbers: seat positions, a damped spring for the crop centre,
 * normalised preview windows and per-layer export transforms. The spring functions change a
 * CropSpringState once per call and clamp only its position, which the window functions then take
 * as their centerX. exportLayerGeometry builds on orientedSourceRect, which turns the stored
 * picture upright at the origin, and then adds scale and translation with AffineTransform::then.
 */
#include "CropGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// The product is next·this: a point goes through this transform first, so
// translation(...).then(scale(...)) scales the translation too.
AffineTransform AffineTransform::then(const AffineTransform& next) const
{
    return {
        next.a * a + next.c * b,
        next.b * a + next.d * b,
        next.a * c + next.c * d,
        next.b * c + next.d * d,
        next.a * tx + next.c * ty + next.tx,
        next.b * tx + next.d * ty + next.ty,
    };
}

GeometryPoint AffineTransform::apply(GeometryPoint point) const
{
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

float shaderValue(CropFramingMode mode)
{
    switch (mode) {
    case CropFramingMode::single916: return 0.0f;
    case CropFramingMode::split2Up: return 1.0f;
    case CropFramingMode::wide: return 2.0f;
    }
    return 0.0f;
}

// Cameras 1 and 2 get 0.34 and 0.66, and every other number gets the middle; cameraCenterX and
// splitSecondaryCenterX use the same two values.
float previewTargetCenterX(std::int64_t camera)
{
    if (camera == 1) return 0.34f;
    if (camera == 2) return 0.66f;
    return 0.5f;
}

double cameraCenterX(std::int64_t camera)
{
    if (camera == 1) return 0.34;
    if (camera == 2) return 0.66;
    return 0.5;
}

float splitSecondaryCenterX(std::int64_t camera)
{
    return camera == 1 ? 0.66f : 0.34f;
}

// Example: a 16:9 picture at zoom 1 gives 0.5625 / 1.778 ≈ 0.316 of the width, and at zoom 2 it
// gives 0.158. A picture narrower than 9:16 gives 1. A non-finite or non-positive aspect counts as
// 16:9, and a zoom below 1 or NaN counts as 1.
double portraitWindowWidthShare(double pictureAspect, double zoom)
{
    const double aspect = std::isfinite(pictureAspect) && pictureAspect > 0.0 ? pictureAspect : 16.0 / 9.0;
    const double closer = std::isfinite(zoom) && zoom >= 1.0 ? zoom : 1.0;
    return std::min(static_cast<double>(kPortraitRatio) / aspect / closer, 1.0);
}

void advanceCropSpring(CropSpringState& state, float targetCenterX)
{
    advanceCropSpring(state, targetCenterX, kPreviewCenterMinX, kPreviewCenterMaxX);
}

// The new velocity moves the position. Example from rest at 0.5 towards 0.66: pull 4.48, velocity
// ≈ 0.0747, position ≈ 0.5012. With minCenterX above maxCenterX, the result is maxCenterX.
void advanceCropSpring(CropSpringState& state, float targetCenterX, float minCenterX, float maxCenterX)
{
    // Each step written out in float so no wider intermediate changes the trajectory.
    const float offset = targetCenterX - state.currentCenterX;
    const float pull = offset * kSpringStiffness;
    const float drag = state.velocityX * -kSpringDamping;
    const float acceleration = pull + drag;
    state.velocityX = state.velocityX + acceleration * kSpringTimeStepSeconds;
    const float moved = state.currentCenterX + state.velocityX * kSpringTimeStepSeconds;
    state.currentCenterX = std::min(std::max(moved, minCenterX), maxCenterX);
}

// Example: a 1920×1080 texture gives a window 0.316 wide, and centerX 0.34 puts its left edge at
// 0.182. A height below 1 is treated as 1 pixel.
CropWindow previewCropWindow(int textureWidth, int textureHeight, float centerX)
{
    const float width = static_cast<float>(textureWidth);
    const float aspect = textureHeight >= 1 ? width / static_cast<float>(textureHeight) : width;
    // A degenerate or extremely tall texture shows whole.
    const float windowWidth = aspect < 0.1f ? 1.0f : std::min(kPortraitRatio / aspect, 1.0f);
    const float originX = std::min(std::max(centerX - windowWidth / 2.0f, 0.0f), 1.0f - windowWidth);
    return {originX, 0.0f, windowWidth, 1.0f};
}

// Both limits are half the aimed window's width from an edge, so the window never leaves the
// picture. When the window is the whole width, both limits are 0.5.
void advanceAimedCropSpring(CropSpringState& state, const FaceAim& aim, double pictureAspect)
{
    const float half = static_cast<float>(portraitWindowWidthShare(pictureAspect, aim.zoom) / 2.0);
    advanceCropSpring(state, static_cast<float>(aim.centerX), half, 1.0f - half);
}

// X comes from the spring's centerX, not from aim.centerX. At zoom 2, a 1920×1080 texture gives a
// window 0.158 × 0.5, with its top at 0.25 for centerY 0.5.
CropWindow aimedCropWindow(int textureWidth, int textureHeight, float centerX, const FaceAim& aim)
{
    const double aspect = textureHeight >= 1 ? static_cast<double>(textureWidth) / textureHeight : 1.0;
    const double zoom = std::clamp(std::isfinite(aim.zoom) ? aim.zoom : 1.0, 1.0, 8.0);
    const float width = static_cast<float>(portraitWindowWidthShare(aspect, zoom));
    const float height = static_cast<float>(1.0 / zoom);
    const float centerY = static_cast<float>(std::isfinite(aim.centerY) ? aim.centerY : 0.5);
    const float originX = std::clamp(centerX - width / 2.0f, 0.0f, 1.0f - width);
    const float originY = std::clamp(centerY - height / 2.0f, 0.0f, 1.0f - height);
    return {originX, originY, width, height};
}

// Example: a quarter turn (a 0, b 1, c −1, d 0) of 1920×1080 spans x from −1080 to 0, giving
// 1080×1920 and a translation of (1080, 0).
OrientedSource orientedSourceRect(double naturalWidth, double naturalHeight,
                                  const AffineTransform& preferredTransform)
{
    const GeometryPoint corners[] = {
        preferredTransform.apply({0.0, 0.0}),
        preferredTransform.apply({naturalWidth, 0.0}),
        preferredTransform.apply({0.0, naturalHeight}),
        preferredTransform.apply({naturalWidth, naturalHeight}),
    };
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (const GeometryPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {std::abs(maxX - minX), std::abs(maxY - minY), AffineTransform::translation(-minX, -minY)};
}

std::vector<ExportLayer> exportLayerGeometry(CropFramingMode mode, GeometrySize naturalSize,
                                             const AffineTransform& preferredTransform,
                                             double cropCenterX, const std::optional<FaceAim>& aim)
{
    const OrientedSource source =
        orientedSourceRect(naturalSize.width, naturalSize.height, preferredTransform);
    // base draws the upright picture with its top-left corner at the origin. placed then scales it
    // by s and shifts it by (tx, ty) in frame pixels.
    const AffineTransform base = preferredTransform.then(source.fixTranslation);
    const double frameWidth = verticalRenderSize.width;
    const double frameHeight = verticalRenderSize.height;
    // A zero-sized source divides by 1 instead of 0.
    const double clampedWidth = std::max(source.width, 1.0);
    const double clampedHeight = std::max(source.height, 1.0);

    const auto placed = [&](double s, double tx, double ty) {
        return base.then(AffineTransform::scale(s, s)).then(AffineTransform::translation(tx, ty));
    };

    switch (mode) {
    case CropFramingMode::wide: {
        // A 1920×1080 source gets s = 0.5625 and is drawn 607.5 pixels high, with ty ≈ 656.
        const double s = std::min(frameWidth / clampedWidth, frameHeight / clampedHeight);
        const double tx = (frameWidth - s * source.width) / 2.0;
        const double ty = (frameHeight - s * source.height) / 2.0;
        return {ExportLayer{placed(s, tx, ty), std::nullopt, kMainVideoTrack}};
    }
    case CropFramingMode::split2Up: {
        const double bandHeight = splitBandHeight;
        // For a 1920×1080 source, s ≈ 0.887 gives 1703 pixels and overflowX ≈ 623. The upper layer
        // shifts ≈ 93 left and the lower ≈ 530 left.
        const double s = std::max(frameWidth / clampedWidth, bandHeight / clampedHeight);
        const double overflowX = std::max(s * source.width - frameWidth, 0.0);
        const double overflowY = std::max(s * source.height - bandHeight, 0.0);
        const double ty = -0.5 * overflowY;
        // Keeps the top rows of the stored picture, as many as fill one band.
        const GeometryRect crop{0.0, 0.0, naturalSize.width,
                                std::min(bandHeight / std::max(s, 0.001), naturalSize.height)};
        return {
            ExportLayer{placed(s, -kSplitUpperShare * overflowX, ty), crop, kMainVideoTrack},
            ExportLayer{placed(s, -kSplitLowerShare * overflowX, ty + splitLowerBandY), crop,
                        kSecondVideoTrack},
        };
    }
    case CropFramingMode::single916:
        break;
    }
    // This path ignores cropCenterX.
    if (aim) {
        // Centred on the face, the picture still covering the whole frame.
        const double zoom = std::clamp(std::isfinite(aim->zoom) ? aim->zoom : 1.0, 1.0, 8.0);
        const double s = zoom * std::max(frameWidth / clampedWidth, frameHeight / clampedHeight);
        const double centerX = std::isfinite(aim->centerX) ? aim->centerX : 0.5;
        const double centerY = std::isfinite(aim->centerY) ? aim->centerY : 0.5;
        // The aimed point goes to the frame's centre, and the clamp keeps the frame covered. At
        // zoom 2 with centerX 0.34, a 1920×1080 source gives tx ≈ 540 − 2321.
        const double tx = std::clamp(frameWidth / 2.0 - s * source.width * centerX, std::min(frameWidth - s * source.width, 0.0), 0.0);
        const double ty = std::clamp(frameHeight / 2.0 - s * source.height * centerY, std::min(frameHeight - s * source.height, 0.0), 0.0);
        return {ExportLayer{placed(s, tx, ty), std::nullopt, kMainVideoTrack}};
    }
    const double s = std::max(frameWidth / clampedWidth, frameHeight / clampedHeight);
    const double overflowX = std::max(s * source.width - frameWidth, 0.0);
    const double overflowY = std::max(s * source.height - frameHeight, 0.0);
    // A cropCenterX of 0 shows the left edge and 1 the right; for 1920×1080, 0.34 gives tx ≈ −793.
    const double tx = -std::clamp(cropCenterX, 0.0, 1.0) * overflowX;
    const double ty = -0.5 * overflowY;
    return {ExportLayer{placed(s, tx, ty), std::nullopt, kMainVideoTrack}};
}

} // namespace orvane
