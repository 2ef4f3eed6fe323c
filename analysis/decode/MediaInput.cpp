/*
 * Opens a container with FFmpeg, opens a decoder for each audio stream and tells the demuxer to
 * discard all other streams, then reads packets in file order and hands each audio packet to a
 * callback, followed by one null per stream for draining. Every failure here becomes a StudioError
 * carrying kExitInput. It also reads a stream's display rotation and gives decoded frames with an
 * unspecified channel order a default layout.
 */
#include "MediaInput.h"

#include "ExitCodes.h"

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace orvane::tessaly {

namespace {

Result<CodecContextPtr> openDecoder(const AVStream& stream)
{
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder) return inputError("no decoder for audio stream " + std::to_string(stream.index));
    // Any failure after allocation returns early and the owner frees the half-set-up context.
    CodecContextPtr codec(avcodec_alloc_context3(decoder));
    if (!codec) return inputError("out of memory opening an audio decoder");
    int status = avcodec_parameters_to_context(codec.get(), stream.codecpar);
    if (status >= 0) status = avcodec_open2(codec.get(), decoder, nullptr);
    if (status < 0)
        return inputError("cannot open audio stream " + std::to_string(stream.index) + ": " + ffmpegErrorText(status));
    return codec;
}

} // namespace

StudioError inputError(const std::string& message) { return {kErrorDomain, kExitInput, message}; }

double displayRotation(const AVStream& stream)
{
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 31, 102)
    const AVPacketSideData* data = av_packet_side_data_get(stream.codecpar->coded_side_data,
                                                           stream.codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
    const std::uint8_t* matrix = data && data->size >= 9 * sizeof(std::int32_t) ? data->data : nullptr;
#else
    std::size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (size < 9 * sizeof(std::int32_t)) matrix = nullptr;
#endif
    if (!matrix) return 0.0;
    const double degrees = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    // A matrix that yields no finite angle counts as no rotation.
    return std::isfinite(degrees) ? degrees : 0.0;
}

AudioStream* MediaInput::audioStream(int streamIndex)
{
    // Linear search by container stream index; null when that stream is not an opened audio
    // stream.
    for (auto& stream : audio)
        if (stream.streamIndex == streamIndex) return &stream;
    return nullptr;
}

Result<MediaInput> openMediaInput(const std::string& path)
{
    MediaInput input;
    AVFormatContext* raw = nullptr;
    int status = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (status < 0) return inputError("cannot open " + path + ": " + ffmpegErrorText(status));
    // The owner takes the context only after a successful open.
    input.format.reset(raw);
    status = avformat_find_stream_info(input.format.get(), nullptr);
    if (status < 0) return inputError("cannot read " + path + ": " + ffmpegErrorText(status));

    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        AVStream* stream = input.format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            // Discarded streams stop reaching av_read_frame, so video packets are not read for
            // nothing.
            stream->discard = AVDISCARD_ALL;
            continue;
        }
        auto codec = openDecoder(*stream);
        // One audio stream without a usable decoder fails the whole open.
        if (!codec) return codec.error();
        // The position in this vector is the audio index handed to onPacket, not the container
        // index: with video at 0 and audio at 1, the audio index is 0.
        input.audio.push_back({static_cast<int>(i), stream->time_base, std::move(codec.value())});
    }
    if (input.audio.empty()) return inputError(path + " has no audio stream");
    return input;
}

Status readAudioPackets(MediaInput& input, Progress& progress, const PacketHandler& onPacket)
{
    PacketPtr packet(av_packet_alloc());
    if (!packet) return inputError("out of memory reading the video");
    const std::int64_t duration = input.format->duration;
    // Without a container duration no progress fraction can be formed, so update is never called.
    const double durationSeconds = duration == AV_NOPTS_VALUE || duration <= 0 ? 0.0 : static_cast<double>(duration) / AV_TIME_BASE;
    while (true) {
        const int status = av_read_frame(input.format.get(), packet.get());
        if (status == AVERROR_EOF) break;
        if (status < 0) return inputError("cannot read the video: " + ffmpegErrorText(status));
        for (std::size_t i = 0; i < input.audio.size(); ++i) {
            if (input.audio[i].streamIndex != packet->stream_index) continue;
            if (durationSeconds > 0 && packet->pts != AV_NOPTS_VALUE)
                progress.update(av_q2d(input.audio[i].timeBase) * static_cast<double>(packet->pts) / durationSeconds);
            const Status handled = onPacket(i, packet.get());
            if (!handled) {
                // Released before the early return as on every other path.
                av_packet_unref(packet.get());
                return handled;
            }
        }
        av_packet_unref(packet.get());
    }
    // Flushes go in audio index order after end of file; the first failure stops the rest.
    for (std::size_t i = 0; i < input.audio.size(); ++i)
        if (const Status flushed = onPacket(i, nullptr); !flushed) return flushed;
    return Done{};
}

void normaliseLayout(AVChannelLayout& layout)
{
    // Layouts with a known order and a positive channel count are left alone.
    if (layout.order != AV_CHANNEL_ORDER_UNSPEC && layout.nb_channels > 0) return;
    // Example: an unspecified 2-channel layout becomes the default stereo layout; a count of 0
    // becomes mono.
    const int channels = layout.nb_channels > 0 ? layout.nb_channels : 1;
    av_channel_layout_uninit(&layout);
    av_channel_layout_default(&layout, channels);
}

} // namespace orvane::tessaly
