#pragma once

#include "FfmpegPtr.h"

#include <cstdint>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace orvane {

// A picture's planes as a decoder or a mapped video frame holds them, with the colour facts the
// stream states (unspecified when it states none).
struct PlanarPicture {
    const std::uint8_t* const* planes = nullptr;
    const int* strides = nullptr;
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
};

// The YUV matrix a picture is converted with, as players choose it: the stream's own when it
// names one, else BT.709 for HD (720 lines and more) and BT.601 below.
AVColorSpace yuvMatrixFor(AVColorSpace stated, int height);

// Converts pictures to BGRA (full range) at any size with one libswscale context, remade only when
// sizes or formats change, so a stream of frames does not build a scaler for each.
class BgraScaler {
public:
    // Writes `picture` scaled to outWidth x outHeight into `out` (outStride bytes a row). False when
    // the picture cannot be converted.
    bool scale(const PlanarPicture& picture, std::uint8_t* out, int outStride, int outWidth, int outHeight);

private:
    bool setUp(const PlanarPicture& picture, int outWidth, int outHeight);

    // What the context was last set up for: its colour details are set only when this changes,
    // since setting them rebuilds the conversion tables and the player's tap scales every frame.
    struct Setup {
        int width = 0;
        int height = 0;
        AVPixelFormat format = AV_PIX_FMT_NONE;
        AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
        AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
        int outWidth = 0;
        int outHeight = 0;

        bool operator==(const Setup&) const = default;
    };

    ScalerPtr context_;
    Setup setup_;
};

} // namespace orvane
