#pragma once

#include "FfmpegPtr.h"
#include "FilterPipeline.h"
#include "LoudnessCorrection.h"
#include "MediaDecoder.h"
#include "Result.h"
#include "TightenedCut.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvane {

// The sound of one time range of a file as AAC packets: the first audio stream, cut by its
// timestamps to [start, start + duration) and shifted to begin at 0, with silence where the file
// has none, so it stays in step with the picture cut from the same range.
inline constexpr double kCutCrossfadeSeconds = 0.01;

class AudioClipEncoder {
public:
    // `startSeconds` is in the file's own time and may be negative: the clip then opens with that
    // much silence before the file's sound.
    // With `normaliseLoudness`, the sound is measured first and brought to platform loudness.
    // With `pieces` (file seconds inside the range), only they are kept, one after the other, each
    // cut blended over kCutCrossfadeSeconds so it makes no click; the sound then lasts as long as
    // the pieces together.
    static Result<AudioClipEncoder> open(const std::filesystem::path& path, double startSeconds,
                                         double durationSeconds, bool globalHeader, bool normaliseLoudness = false,
                                         const std::vector<SourceRange>& pieces = {});

    AVCodecContext* codec() const { return codec_.get(); }

    // Packets in the encoder's time base (1 / sample rate), in decoding order.
    Result<std::vector<PacketPtr>> encodeAll();

private:
    AudioClipEncoder(MediaDecoder decoder, FilterPipeline filters) :
        decoder_(std::move(decoder)), filters_(std::move(filters)) {}
    // Decodes [startSeconds, endSeconds) of the file through `filters`, handing every filtered
    // frame to `take`.
    using FrameSink = std::function<Status(AVFrame&)>;
    static Status filterRange(MediaDecoder& decoder, FilterPipeline& filters, double startSeconds, double endSeconds,
                              const FrameSink& take);
    Status filterRange(MediaDecoder& decoder, FilterPipeline& filters, const FrameSink& take)
    {
        return filterRange(decoder, filters, startSeconds_, endSeconds_, take);
    }
    // The pieces with their inner cuts on the sound's zero crossings (see CutZeroCrossings.h);
    // `preparation` turns the file's sound into the clip's, from the clip's start.
    static Result<std::vector<SourceRange>> piecesOnZeroCrossings(const std::filesystem::path& path,
                                                                  const std::string& sourceArgs,
                                                                  const std::string& preparation, double startSeconds,
                                                                  double endSeconds,
                                                                  const std::vector<SourceRange>& pieces);
    Result<std::vector<PacketPtr>> encodeThrough(MediaDecoder& decoder, FilterPipeline& filters, AVCodecContext& codec);
    // The loudness of the range's sound as the file holds it.
    Result<LoudnessMeasurement> measureSource();

    // One encoding of the sound with a loudness correction, and what its packets measure decoded.
    struct LoudnessTrial {
        std::vector<PacketPtr> packets;
        LoudnessMeasurement reached;
    };
    Result<LoudnessTrial> encodeCorrected(const LoudnessCorrection& correction);
    // Measures the sound, then encodes it corrected until the encoded sound meets the target.
    Result<std::vector<PacketPtr>> encodeAtPlatformLoudness();

    MediaDecoder decoder_;
    FilterPipeline filters_;
    CodecContextPtr codec_;
    double startSeconds_ = 0.0;
    double endSeconds_ = 0.0;
    bool normaliseLoudness_ = false;
    // The filter source's arguments and the chain that cuts and converts the sound, kept to build
    // the measuring and correcting graphs.
    std::string sourceArgs_;
    std::string preparation_;
    // Each measuring pass reads the file afresh, leaving the encoder's own reader at the start.
    std::filesystem::path path_;
};

} // namespace orvane
