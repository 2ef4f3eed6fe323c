#pragma once

#include "FfmpegPtr.h"
#include "Result.h"

#include <filesystem>

namespace orvane {

// An MPEG-4 file being written: streams, header, interleaved packets. finish() writes the trailer
// and moves the index to the front (+faststart); the destructor only closes and releases.
class Mp4Muxer {
public:
    // Marks HEVC as hvc1, the tag QuickTime and Apple devices play.
    static constexpr unsigned kHevcTag = MKTAG('h', 'v', 'c', '1');

    static Result<Mp4Muxer> open(const std::filesystem::path& path);

    // A stream carrying `encoder`'s packets, tagged with `codecTag` when it is not 0 (hvc1).
    Result<int> addStream(const AVCodecContext& encoder, unsigned codecTag);
    Status writeHeader();
    // `packet`'s times are in `timeBase`; the packet is consumed.
    Status write(AVPacket& packet, int streamIndex, AVRational timeBase);
    Status finish();

    // Seconds of a stream time, for interleaving streams by time.
    double seconds(std::int64_t time, int streamIndex) const;

private:
    Mp4Muxer() = default;

    OutputFormatPtr format_;
    std::filesystem::path path_;
};

} // namespace orvane
