#pragma once

#include "CropGeometry.h"
#include "FfmpegPtr.h"
#include "Result.h"

#include <filesystem>
#include <string>

namespace orvane {

// The first stream of one kind in a media file, opened for decoding. Frames come out in presentation
// order with their time in seconds from the start of the file, read from their timestamps.
class MediaDecoder {
public:
    // A file without such a stream fails with FFmpeg's AVERROR_STREAM_NOT_FOUND.
    static Result<MediaDecoder> open(const std::filesystem::path& path, AVMediaType type);

    AVStream* stream() const { return stream_; }
    AVCodecContext* codec() const { return codec_.get(); }
    const std::filesystem::path& path() const { return path_; }

    // Positions decoding at or before `seconds`; frames before it still come out and are the
    // caller's to skip.
    Status seekTo(double seconds);
    // The next decoded frame, or an empty pointer at the end of the stream.
    Result<FramePtr> nextFrame();
    double frameSeconds(const AVFrame& frame) const;
    // How long the file says it is (from its index or header); 0 when it does not say.
    double announcedSeconds() const;
    // How long a frame stays on screen, from its own duration or else the stream's average rate.
    double frameDurationSeconds(const AVFrame& frame) const;

private:
    MediaDecoder() = default;
    Result<bool> feedPacket();

    std::filesystem::path path_;
    InputFormatPtr format_;
    CodecContextPtr codec_;
    PacketPtr packet_;
    AVStream* stream_ = nullptr;
    double fileStartSeconds_ = 0.0;
    bool inputDrained_ = false;
};

// The stream's orientation as the 2-D transform that turns the stored picture upright.
AffineTransform displayTransform(const AVStream& stream);
// Frames per second the container announces for the stream; 0 when unknown.
double nominalFrameRate(const AVStream& stream);

} // namespace orvane
