/*
 * Converts decoded planar pictures to full-range BGRA at a requested size. scale rejects empty
 * sizes and compares the wanted setup with the last one. Only when they differ does it call setUp,
 * which reuses or remakes the libswscale context and, for YUV input, sets the source range and the
 * conversion matrix. yuvMatrixFor picks that matrix from the stated colour space or, failing that,
 * from the picture height.
 */
#include "BgraScaler.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace orvane {
namespace {

// Height from which an unlabelled picture counts as HD.
constexpr int kHighDefinitionLines = 720;

bool isYuv(AVPixelFormat format)
{
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(format);
    // A format counts as YUV when it is not flagged RGB and has at least three components. Grey
    // and RGB formats therefore skip the colour setup.
    return description != nullptr && (description->flags & AV_PIX_FMT_FLAG_RGB) == 0 && description->nb_components >= 3;
}

} // namespace

AVColorSpace yuvMatrixFor(AVColorSpace stated, int height)
{
    switch (stated) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_FCC:
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return stated;
    // Unknown or unlisted spaces fall back by height: 1080 lines gives BT.709, 480 lines gives
    // SMPTE 170M.
    default: return height >= kHighDefinitionLines ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    }
}

bool BgraScaler::setUp(const PlanarPicture& picture, int outWidth, int outHeight)
{
    // sws_getCachedContext either returns the context it is given when the parameters match, or
    // frees it and makes a new one. release() hands it over so the handle never frees it twice.
    context_.reset(sws_getCachedContext(context_.release(), picture.width, picture.height, picture.format, outWidth,
                                        outHeight, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!context_) return false;
    if (isYuv(picture.format)) {
        // The stated range, or what the scaler took from the format (the JPEG formats are full range).
        int* table = nullptr;
        int* outTable = nullptr;
        int sourceRange = 0;
        int outRange = 0;
        int brightness = 0;
        int contrast = 1 << 16;
        int saturation = 1 << 16;
        // Reads the current details first, to learn the source range the scaler derived from the
        // format.
        sws_getColorspaceDetails(context_.get(), &table, &sourceRange, &outTable, &outRange, &brightness, &contrast,
                                 &saturation);
        if (picture.range != AVCOL_RANGE_UNSPECIFIED) sourceRange = picture.range == AVCOL_RANGE_JPEG ? 1 : 0;
        const int* matrix = sws_getCoefficients(yuvMatrixFor(picture.colorSpace, picture.height));
        // The same matrix is used for input and output, with full-range output. Brightness is 0,
        // and contrast and saturation are 1<<16, which is 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(context_.get(), matrix, sourceRange, matrix, 1, 0, 1 << 16, 1 << 16);
    }
    return true;
}

bool BgraScaler::scale(const PlanarPicture& picture, std::uint8_t* out, int outStride, int outWidth, int outHeight)
{
    // Non-positive sizes are rejected before the context is touched.
    if (picture.width <= 0 || picture.height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
    const Setup wanted{picture.width, picture.height, picture.format, picture.colorSpace, picture.range,
                       outWidth, outHeight};
    if (!context_ || !(wanted == setup_)) {
        if (!setUp(picture, outWidth, outHeight)) return false;
        // The setup is recorded only after setUp succeeds, so a failed setup is retried on the
        // next call.
        setup_ = wanted;
    }
    // BGRA is a single packed plane, so only the first plane and stride are set.
    std::uint8_t* outPlanes[4] = {out, nullptr, nullptr, nullptr};
    int outStrides[4] = {outStride, 0, 0, 0};
    // sws_scale returns the number of output rows written; any positive count is success.
    return sws_scale(context_.get(), picture.planes, picture.strides, 0, picture.height, outPlanes, outStrides) > 0;
}

} // namespace orvane
