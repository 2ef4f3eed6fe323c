#pragma once

#include "CropFramingMode.h"

#include <cstdint>
#include <optional>
#include <vector>

// The arithmetic of the vertical 9:16 cut: framing modes, speaker positions, the preview spring,
// the preview's crop window and the layer geometry of the exported picture. Plain numbers only,
// so the preview, both exporters and the tests share one definition.
namespace orvane {

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct RgbaColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

struct GeometryRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct GeometrySize {
    double width = 0.0;
    double height = 0.0;
};

struct GeometryPoint {
    double x = 0.0;
    double y = 0.0;
};

// Six-number 2-D affine transform mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static AffineTransform translation(double dx, double dy) { return {1.0, 0.0, 0.0, 1.0, dx, dy}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }

    // This transform first, `next` second.
    AffineTransform then(const AffineTransform& next) const;
    GeometryPoint apply(GeometryPoint point) const;

    bool operator==(const AffineTransform&) const = default;
};

inline constexpr PixelSize verticalRenderSize{1080, 1920};
inline constexpr int splitBandHeight = 958;
// The lower band starts after the upper one and a 4-pixel gap.
inline constexpr int splitLowerBandY = 962;
inline constexpr RgbaColor exportBackgroundColor{0.04, 0.045, 0.055, 1.0};

inline constexpr float kPortraitRatio = 0.5625f;
inline constexpr float kSpringStiffness = 28.0f;
inline constexpr float kSpringDamping = 9.5f;
// The spring always advances by 1/60 s per drawn frame, whatever the real frame interval.
inline constexpr float kSpringTimeStepSeconds = 0.016666668f;
inline constexpr float kPreviewCenterMinX = 0.18f;
inline constexpr float kPreviewCenterMaxX = 0.82f;
inline constexpr double kSplitUpperShare = 0.15;
inline constexpr double kSplitLowerShare = 0.85;

// The value the preview hands its shader to select the mode: 0, 1 or 2.
float shaderValue(CropFramingMode mode);

// Horizontal position of a camera's speaker as a fraction of the source width.
float previewTargetCenterX(std::int64_t camera);
// The same table in double precision, as the vertical export takes it.
double cameraCenterX(std::int64_t camera);
// Where the other speaker sits in the split mode.
float splitSecondaryCenterX(std::int64_t camera);

// A 9:16 cut aimed at a face: the window's centre (fractions of the picture's width and height)
// and how much closer than the full-height cut it is (1 = the picture's whole height).
struct FaceAim {
    double centerX = 0.5;
    double centerY = 0.5;
    double zoom = 1.0;

    bool operator==(const FaceAim&) const = default;
};

// The width of a 9:16 window `zoom` times closer than the full-height cut, as a share of the width
// of a picture of `pictureAspect` (width over height); never more than the whole width.
double portraitWindowWidthShare(double pictureAspect, double zoom);

struct CropSpringState {
    float currentCenterX = 0.5f;
    float velocityX = 0.0f;
};

// One semi-implicit step of 1/60 s towards `targetCenterX`; the position is held inside the
// preview limits while the velocity keeps the value the formula gives.
void advanceCropSpring(CropSpringState& state, float targetCenterX);
// The same step held inside [minCenterX, maxCenterX] instead: a cut aimed at a face may go as near
// the picture's edges as its window allows.
void advanceCropSpring(CropSpringState& state, float targetCenterX, float minCenterX, float maxCenterX);
// One step towards a face's aim, held where the aimed window of a picture of `pictureAspect` meets
// its edges: the preview and the export's follow plan both step this way.
void advanceAimedCropSpring(CropSpringState& state, const FaceAim& aim, double pictureAspect);

struct CropWindow {
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// The 9:16 window, in normalised texture coordinates, centred on `centerX` where the texture
// allows it; always the full texture height.
CropWindow previewCropWindow(int textureWidth, int textureHeight, float centerX);
// The window of a cut aimed at a face, centred on (`centerX`, aim.centerY) and `aim.zoom` times
// closer than the full height, kept inside the texture.
CropWindow aimedCropWindow(int textureWidth, int textureHeight, float centerX, const FaceAim& aim);

struct OrientedSource {
    double width = 0.0;
    double height = 0.0;
    // Moves the transformed picture so its top-left corner is at (0, 0).
    AffineTransform fixTranslation;
};

OrientedSource orientedSourceRect(double naturalWidth, double naturalHeight,
                                  const AffineTransform& preferredTransform);

inline constexpr int kMainVideoTrack = 0;
inline constexpr int kSecondVideoTrack = 1;

struct ExportLayer {
    AffineTransform transform;
    // In the source track's own pixel coordinates, applied before the transform.
    std::optional<GeometryRect> cropRect;
    int trackIndex = kMainVideoTrack;
};

// One layer, or for split2Up the upper then the lower layer (the first is drawn on top). With an
// `aim`, the single 9:16 cut is centred on the aimed point and brought closer by its zoom, as
// aimedCropWindow shows it; without, the cut's left edge sits at cropCenterX of the overflow.
std::vector<ExportLayer> exportLayerGeometry(CropFramingMode mode, GeometrySize naturalSize,
                                             const AffineTransform& preferredTransform,
                                             double cropCenterX, const std::optional<FaceAim>& aim = std::nullopt);

} // namespace orvane
