#pragma once

#include "FfmpegPtr.h"
#include "HevcEncoderSettings.h"
#include "Result.h"

#include <functional>

namespace orvane {

// libx265 at a fixed size and constant frame rate, yuv420p in, HEVC packets out. finish() drains the
// encoder; the destructor only releases it.
class HevcEncoder {
public:
    using PacketSink = std::function<Status(AVPacket&)>;

    // Fails when libx265 is missing or refuses the settings.
    static Result<HevcEncoder> open(const HevcEncoderSettings& settings, int width, int height,
                                    int framesPerSecond, bool globalHeader);

    AVCodecContext* codec() const { return codec_.get(); }
    // Time base of the frames and packets: 1 / frame rate.
    AVRational timeBase() const { return codec_->time_base; }

    // `frame->pts` counts frames from 0.
    Status encode(const AVFrame& frame, const PacketSink& sink);
    Status finish(const PacketSink& sink);

private:
    HevcEncoder() = default;
    Status send(const AVFrame* frame, const PacketSink& sink);

    CodecContextPtr codec_;
    PacketPtr packet_;
};

} // namespace orvane
