#pragma once

#include "FfmpegError.h"
#include "FfmpegPtr.h"
#include "Progress.h"
#include "Result.h"

#include <functional>
#include <string>
#include <vector>

namespace orvane::tessaly {

StudioError inputError(const std::string& message);

// The rotation a player applies to the stream's pictures, in degrees (counterclockwise), or 0.
double displayRotation(const AVStream& stream);

// An open audio stream of the input and its decoder.
struct AudioStream {
    int streamIndex = -1;
    AVRational timeBase{1, 1};
    CodecContextPtr codec;
};

// Opens the container and a decoder for each audio stream; other streams are set to be skipped
// by the demuxer. Fails when the file cannot be read or holds no audio stream.
struct MediaInput {
    InputFormatPtr format;
    std::vector<AudioStream> audio;

    AudioStream* audioStream(int streamIndex);
};
Result<MediaInput> openMediaInput(const std::string& path);

// Reads the file to its end and hands every audio packet to `onPacket(audio index, packet)`, then
// one nullptr per audio stream so decoders can be drained. Progress follows the timestamps.
using PacketHandler = std::function<Status(std::size_t audioIndex, const AVPacket* packet)>;
Status readAudioPackets(MediaInput& input, Progress& progress, const PacketHandler& onPacket);

// Some decoders leave the channel order unspecified; give such layouts the default order so
// resamplers and filter graphs accept them.
void normaliseLayout(AVChannelLayout& layout);

// Sends one packet (or nullptr to flush) and hands every decoded frame to `onFrame`, which
// returns a Status. A damaged packet costs its few milliseconds of sound, not the analysis.
template <typename OnFrame>
Status decodePacket(AVCodecContext& codec, const AVPacket* packet, AVFrame& frame, OnFrame&& onFrame)
{
    int status = avcodec_send_packet(&codec, packet);
    if (status < 0 && status != AVERROR_EOF && status != AVERROR_INVALIDDATA && status != AVERROR(EAGAIN))
        return inputError("cannot decode audio: " + ffmpegErrorText(status));
    while (true) {
        status = avcodec_receive_frame(&codec, &frame);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return Done{};
        if (status == AVERROR_INVALIDDATA) continue;
        if (status < 0) return inputError("cannot decode audio: " + ffmpegErrorText(status));
        normaliseLayout(frame.ch_layout);
        const Status handled = onFrame(frame);
        av_frame_unref(&frame);
        if (!handled) return handled;
    }
}

} // namespace orvane::tessaly
