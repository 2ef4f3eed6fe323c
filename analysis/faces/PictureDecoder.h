#pragma once

#include "FfmpegPtr.h"
#include "Result.h"

#include <cstdint>
#include <functional>
#include <map>

namespace orvane::tessaly {

// Decodes a picture stream as cheaply as a small grey copy allows: no loop filter, no frames
// nothing refers to, one thread. B frames that other frames refer to are skipped too once a
// probe over the first seconds shows that no P or I frame depends on them (skipping them leaves
// those frames unchanged to the byte); streams whose encoder predicts from them keep them.
class PictureDecoder {
public:
    using FrameSink = std::function<Status(const AVFrame&)>;

    static Result<PictureDecoder> open(const AVStream& stream);

    // Sends a packet of the stream (null: the end) and hands every frame it completes to `take`.
    Status send(const AVPacket* packet, const FrameSink& take);

    // Whether the referenced B frames are being skipped (the probe passed).
    bool skipsBFrames() const { return skipping_; }

private:
    PictureDecoder() = default;
    static void keep(std::map<std::int64_t, FramePtr>& frames, const AVFrame& frame);
    void probe(const AVPacket* packet);
    void finishProbe(bool passed);

    const AVStream* stream_ = nullptr;
    CodecContextPtr codec_;
    CodecContextPtr probe_; // decodes without any B frame while the probe lasts
    FramePtr frame_;
    FramePtr probeFrame_;
    // P and I frames of each decoder not yet compared with the other's, by time.
    std::map<std::int64_t, FramePtr> mainFrames_;
    std::map<std::int64_t, FramePtr> probeFrames_;
    int compared_ = 0;
    bool sawReferencedB_ = false;
    bool skipping_ = false;
};

} // namespace orvane::tessaly
