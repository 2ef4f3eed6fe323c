/*
 * Opens libx265 with fixed picture, colour and timing settings and hands each encoded packet to a
 * caller's sink. open() fills the codec context from the settings and the requested size. encode()
 * and finish() both go through send(), which feeds one frame, or the null frame that starts
 * draining, and then pulls every packet the encoder has ready. packet_ is reused for each packet,
 * so a sink must take what it needs before returning.
 */
#include "HevcEncoder.h"

#include "FfmpegError.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace orvane {
namespace {

// Quiet x265's own console report; failures still come back as errors.
constexpr const char* kQuietLog = "log-level=error";

} // namespace

HevcEncoderSettings defaultClipEncoderSettings() { return HevcEncoderSettings{}; }

HevcEncoderSettings defaultSampleEncoderSettings()
{
    HevcEncoderSettings settings;
    // A non-zero average bit rate makes open() leave out crf, so the sample export encodes at
    // about 6 Mbit/s.
    settings.averageBitRate = 6'000'000;
    return settings;
}

Result<HevcEncoder> HevcEncoder::open(const HevcEncoderSettings& settings, int width, int height,
                                      int framesPerSecond, bool globalHeader)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx265");
    if (codec == nullptr) {
        return ffmpegError(AVERROR_ENCODER_NOT_FOUND, "Finding the libx265 HEVC encoder");
    }
    HevcEncoder encoder;
    encoder.codec_.reset(avcodec_alloc_context3(codec));
    encoder.packet_ = makePacket();
    if (!encoder.codec_ || !encoder.packet_) {
        return ffmpegError(AVERROR(ENOMEM), "Preparing the HEVC encoder");
    }
    AVCodecContext& c = *encoder.codec_;
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per frame: at 30 fps a frame with pts 45 starts at 1.5 s.
    c.time_base = AVRational{1, framesPerSecond};
    c.framerate = AVRational{framesPerSecond, 1};
    c.sample_aspect_ratio = AVRational{1, 1};
    c.color_range = AVCOL_RANGE_MPEG;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.colorspace = AVCOL_SPC_BT709;
    if (globalHeader) {
        // Puts the parameter sets in the context's extradata instead of in each keyframe, as MP4
        // expects.
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    std::string params = kQuietLog;
    if (settings.averageBitRate > 0) {
        c.bit_rate = settings.averageBitRate;
    } else {
        // With the default settings the x265 parameters become
        // log-level=error:crf=24:rc-lookahead=8.
        params += ":crf=" + std::to_string(settings.crf);
    }
    if (!settings.x265Params.empty()) {
        params += ":" + settings.x265Params;
    }
    av_opt_set(c.priv_data, "preset", settings.preset.c_str(), 0);
    av_opt_set(c.priv_data, "x265-params", params.c_str(), 0);
    if (const int rc = avcodec_open2(&c, codec, nullptr); rc < 0) {
        return ffmpegError(rc, "Opening the libx265 HEVC encoder (preset " + settings.preset + ")");
    }
    return encoder;
}

Status HevcEncoder::encode(const AVFrame& frame, const PacketSink& sink) { return send(&frame, sink); }

Status HevcEncoder::finish(const PacketSink& sink) { return send(nullptr, sink); }

Status HevcEncoder::send(const AVFrame* frame, const PacketSink& sink)
{
    if (const int rc = avcodec_send_frame(codec_.get(), frame); rc < 0) {
        return ffmpegError(rc, frame != nullptr ? "Encoding a video frame" : "Finishing the video encode");
    }
    while (true) {
        const int rc = avcodec_receive_packet(codec_.get(), packet_.get());
        // EAGAIN means the encoder wants more input and EOF means draining is complete; either way
        // every ready packet has been passed on.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return Done{};
        }
        if (rc < 0) {
            return ffmpegError(rc, "Encoding the video");
        }
        Status written = sink(*packet_);
        // The packet is unreferenced before the sink's status is checked, so a failing sink still
        // leaves packet_ empty for the next call.
        av_packet_unref(packet_.get());
        if (!written) {
            return written;
        }
    }
}

} // namespace orvane
