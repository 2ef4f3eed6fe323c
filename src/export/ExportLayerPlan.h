#pragma once

#include "CropGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

// How a stored picture is turned before it is scaled: the quarter turns and mirrors a display
// matrix can ask for.
enum class PictureTurn { none, mirrorX, mirrorY, halfTurn, clockwise, counterClockwise, transpose, antiTranspose };

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// One layer of the vertical picture in whole pixels: the part of the stored picture that ends up
// visible, how it is turned, and where it lands in the 1080 x 1920 frame. Cutting the source to the
// visible part before scaling means no pixel is scaled only to be thrown away.
struct LayerPlan {
    PixelRect sourceRect;
    PictureTurn turn = PictureTurn::none;
    PixelRect frameRect;
};

// The layers of exportLayerGeometry, top layer first, with offsets and sizes on even pixels as 4:2:0
// video needs. Layers that fall entirely outside the frame are left out.
std::vector<LayerPlan> planExportLayers(CropFramingMode mode, int storedWidth, int storedHeight,
                                        const AffineTransform& displayTransform, double cropCenterX,
                                        const std::optional<FaceAim>& aim = std::nullopt);

// An FFmpeg filter graph description from the input pad [in] to the output pad [out] that composes
// the layers over exportBackgroundColor into a yuv420p frame of verticalRenderSize. With a
// `movableCropName`, a single layer always starts with a crop filter of that name, whose x and y
// can then be moved frame by frame with filter commands.
std::string layerFilterDescription(const std::vector<LayerPlan>& layers, int storedWidth, int storedHeight,
                                   const std::string& movableCropName = {});

// The FFmpeg colour text of exportBackgroundColor, "0x0A0B0E".
std::string backgroundColorText();

} // namespace orvane
