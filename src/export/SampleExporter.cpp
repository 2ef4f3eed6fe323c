/*
 * Builds a three-second HEVC sample from a camera's studio still, without any recording. The
 * still, and a second camera's still for split layouts, are composed into one vertical picture and
 * converted once to yuv420p. That frame is then sent to the encoder ninety times with rising pts.
 * The encoder's packets go straight to the muxer, and the output file is committed only after the
 * encoder is drained and the muxer finished.
 */
#include "VideoToolboxExporter.h"

#include "CropGeometry.h"
#include "ExportError.h"
#include "FfmpegError.h"
#include "HevcEncoder.h"
#include "ExportOutput.h"
#include "SampleStillComposer.h"


extern "C" {
#include <libavutil/imgutils.h>
}

namespace orvane::VideoToolboxExporter {
namespace {

constexpr int kSampleFramesPerSecond = 30;
// Ninety frames at thirty per second make the three seconds the receipt reports, so these three
// constants must change together.
constexpr int kSampleFrameCount = 90;
constexpr double kSampleDurationSeconds = 3.0;

// The composed BGRA picture as one yuv420p frame, BT.709 like the clip export.
Result<FramePtr> yuvFrame(const QImage& picture)
{
    FramePtr frame = makeFrame();
    if (!frame) {
        return exportError(6, "Failed to allocate sample pixel buffer");
    }
    frame->width = picture.width();
    frame->height = picture.height();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        return exportError(6, "Failed to allocate sample pixel buffer");
    }
    // Source and destination sizes match, so the scaler only converts BGRA to yuv420p.
    ScalerPtr scaler(sws_getContext(picture.width(), picture.height(), AV_PIX_FMT_BGRA, frame->width,
                                    frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr,
                                    nullptr, nullptr));
    if (!scaler) {
        return exportError(6, "Failed to allocate sample pixel buffer");
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Uses BT.709 coefficients both ways, from a full-range source to limited-range output
    // (matching color_range), with neutral brightness, contrast and saturation.
    sws_setColorspaceDetails(scaler.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    const uint8_t* source[] = {picture.constBits()};
    const int sourceStride[] = {static_cast<int>(picture.bytesPerLine())};
    sws_scale(scaler.get(), source, sourceStride, 0, picture.height(), frame->data, frame->linesize);
    return frame;
}

} // namespace

Result<ExportReceipt> exportSampleVerticalHEVC(CropFramingMode mode, std::int64_t activeCamera,
                                               const std::filesystem::path& destination,
                                               const ExportProgress& progress, const HevcEncoderSettings& settings)
{
    const auto began = std::chrono::steady_clock::now();
    const QImage primary(sampleStillResource(activeCamera));
    if (primary.isNull()) {
        return exportError(4, "Studio sample frame unavailable");
    }
    // Camera 1 is paired with still 2 and every other camera with still 1; a missing second still
    // falls back to the primary.
    QImage secondary(sampleStillResource(activeCamera == 1 ? 2 : 1));
    if (secondary.isNull()) {
        secondary = primary;
    }

    auto output = ExportOutput::open(destination);
    if (!output) {
        return output.error();
    }
    Mp4Muxer& muxer = output->muxer;
    auto encoder = HevcEncoder::open(settings, verticalRenderSize.width, verticalRenderSize.height,
                                     kSampleFramesPerSecond, true);
    if (!encoder) {
        return exportError(5, "Cannot configure HEVC sample writer");
    }
    auto stream = muxer.addStream(*encoder->codec(), Mp4Muxer::kHevcTag);
    if (!stream) {
        return exportError(5, "Cannot configure HEVC sample writer");
    }
    if (auto header = muxer.writeHeader(); !header) {
        return header.error();
    }
    auto frame = yuvFrame(composeSampleFrame(mode, primary, secondary));
    if (!frame) {
        return frame.error();
    }

    const AVRational timeBase = encoder->timeBase();
    const HevcEncoder::PacketSink sink = [&](AVPacket& packet) -> Status {
        return muxer.write(packet, stream.value(), timeBase);
    };
    // The same frame is sent every time with only pts changed; pts 0 to 89 span 0 to about 2.967 s
    // in the 1/30 time base.
    for (int n = 0; n < kSampleFrameCount; ++n) {
        (*frame)->pts = n;
        if (auto sent = encoder->encode(**frame, sink); !sent) {
            return sent.error();
        }
        // Reports (n + 1) / 90, from about 0.011 after the first frame to 1.0 after the last; a
        // false return cancels the export.
        if (progress && !progress(static_cast<double>(n + 1) / kSampleFrameCount)) {
            return ffmpegError(AVERROR_EXIT, "Export cancelled");
        }
    }
    if (auto finished = encoder->finish(sink); !finished) {
        return finished.error();
    }
    if (auto closed = muxer.finish(); !closed) {
        return closed.error();
    }
    if (auto committed = output->file.commit(); !committed) {
        return committed.error();
    }

    return makeReceipt(output->file.destination(), kSampleDurationSeconds, kSampleFrameCount, began);
}

} // namespace orvane::VideoToolboxExporter
