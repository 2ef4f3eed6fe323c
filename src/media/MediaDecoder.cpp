#include "MediaDecoder.h"

#include "FfmpegError.h"

extern "C" {
#include <libavutil/display.h>
}

namespace orvane {
namespace {

AVStream* firstStreamOf(AVFormatContext& format, AVMediaType type)
{
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        AVStream* stream = format.streams[i];
        // Cover art is stored as a video stream but is not a picture track.
        if (stream->codecpar->codec_type == type && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
            return stream;
        }
    }
    return nullptr;
}

const char* mediaTypeName(AVMediaType type)
{
    return type == AVMEDIA_TYPE_VIDEO ? "video" : type == AVMEDIA_TYPE_AUDIO ? "audio" : "media";
}

} // namespace

Result<MediaDecoder> MediaDecoder::open(const std::filesystem::path& path, AVMediaType type)
{
    MediaDecoder decoder;
    decoder.path_ = path;
    const std::string name = path.string();
    AVFormatContext* opened = nullptr;
    if (const int rc = avformat_open_input(&opened, name.c_str(), nullptr, nullptr); rc < 0) {
        return ffmpegError(rc, "Opening " + name);
    }
    decoder.format_.reset(opened);
    if (const int rc = avformat_find_stream_info(opened, nullptr); rc < 0) {
        return ffmpegError(rc, "Reading the streams of " + name);
    }
    decoder.stream_ = firstStreamOf(*opened, type);
    if (decoder.stream_ == nullptr) {
        return ffmpegError(AVERROR_STREAM_NOT_FOUND,
                           std::string("Finding the ") + mediaTypeName(type) + " stream of " + name);
    }
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        if (opened->streams[i] != decoder.stream_) {
            opened->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    if (opened->start_time != AV_NOPTS_VALUE) {
        decoder.fileStartSeconds_ = static_cast<double>(opened->start_time) / AV_TIME_BASE;
    }

    const AVCodec* codec = avcodec_find_decoder(decoder.stream_->codecpar->codec_id);
    if (codec == nullptr) {
        return ffmpegError(AVERROR_DECODER_NOT_FOUND, std::string("Finding a decoder for the ") +
                                                           mediaTypeName(type) + " of " + name);
    }
    decoder.codec_.reset(avcodec_alloc_context3(codec));
    decoder.packet_ = makePacket();
    if (!decoder.codec_ || !decoder.packet_) {
        return ffmpegError(AVERROR(ENOMEM), "Preparing to decode " + name);
    }
    if (const int rc = avcodec_parameters_to_context(decoder.codec_.get(), decoder.stream_->codecpar); rc < 0) {
        return ffmpegError(rc, "Preparing to decode " + name);
    }
    decoder.codec_->pkt_timebase = decoder.stream_->time_base;
    // Slice threads only: each frame thread keeps its own pictures in flight, some 25 MB a thread for a
    // 10-bit 4K source, and the export decodes beside a busier encoder anyway.
    decoder.codec_->thread_count = 0;
    decoder.codec_->thread_type = FF_THREAD_SLICE;
    if (const int rc = avcodec_open2(decoder.codec_.get(), codec, nullptr); rc < 0) {
        return ffmpegError(rc, std::string("Opening the ") + mediaTypeName(type) + " decoder for " + name);
    }
    return decoder;
}

Status MediaDecoder::seekTo(double seconds)
{
    if (seconds <= 0.0) {
        return Done{};
    }
    const auto target = static_cast<std::int64_t>((seconds + fileStartSeconds_) * AV_TIME_BASE);
    if (const int rc = avformat_seek_file(format_.get(), -1, INT64_MIN, target, target, 0); rc < 0) {
        // Some files cannot seek; decoding from the start and skipping reaches the same frames.
        return Done{};
    }
    avcodec_flush_buffers(codec_.get());
    inputDrained_ = false;
    return Done{};
}

Result<bool> MediaDecoder::feedPacket()
{
    while (true) {
        const int rc = av_read_frame(format_.get(), packet_.get());
        if (rc == AVERROR_EOF) {
            inputDrained_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            return false;
        }
        if (rc < 0) {
            return ffmpegError(rc, "Reading " + path_.string());
        }
        if (packet_->stream_index != stream_->index) {
            av_packet_unref(packet_.get());
            continue;
        }
        const int sent = avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
        // A damaged packet costs one picture, as in any player; decoding goes on.
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
            return ffmpegError(sent, "Decoding " + path_.string());
        }
        return true;
    }
}

Result<FramePtr> MediaDecoder::nextFrame()
{
    FramePtr frame = makeFrame();
    if (!frame) {
        return ffmpegError(AVERROR(ENOMEM), "Decoding " + path_.string());
    }
    while (true) {
        const int rc = avcodec_receive_frame(codec_.get(), frame.get());
        if (rc == 0) {
            return frame;
        }
        if (rc == AVERROR_EOF) {
            return FramePtr();
        }
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
            return ffmpegError(rc, "Decoding " + path_.string());
        }
        if (inputDrained_) {
            return FramePtr();
        }
        if (auto fed = feedPacket(); !fed) {
            return fed.error();
        }
    }
}

double MediaDecoder::frameSeconds(const AVFrame& frame) const
{
    std::int64_t stamp = frame.best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) {
        stamp = frame.pts;
    }
    if (stamp == AV_NOPTS_VALUE) {
        return 0.0;
    }
    return static_cast<double>(stamp) * av_q2d(stream_->time_base) - fileStartSeconds_;
}

double MediaDecoder::announcedSeconds() const
{
    const std::int64_t duration = format_->duration;
    return duration == AV_NOPTS_VALUE || duration <= 0 ? 0.0 : static_cast<double>(duration) / AV_TIME_BASE;
}

double MediaDecoder::frameDurationSeconds(const AVFrame& frame) const
{
    if (frame.pkt_duration > 0) {
        return static_cast<double>(frame.pkt_duration) * av_q2d(stream_->time_base);
    }
    const double rate = nominalFrameRate(*stream_);
    return rate > 0.0 ? 1.0 / rate : 1.0 / 30.0;
}

AffineTransform displayTransform(const AVStream& stream)
{
    const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (data == nullptr) {
        return AffineTransform{};
    }
    // 16.16 fixed point, laid out as in the file's track header: {a, b, u, c, d, v, x, y, w} maps (p, q) to
    // (a·p + c·q + x, b·p + d·q + y), the convention of the layer geometry. A clip shown turned a quarter
    // anticlockwise (ffprobe's rotation 90) reads {0, -1, 1, 0}. The translation is left out: the layer
    // geometry moves the turned picture back to the origin itself.
    const auto* matrix = reinterpret_cast<const int32_t*>(data);
    constexpr double kOne = 65536.0;
    return AffineTransform{matrix[0] / kOne, matrix[1] / kOne, matrix[3] / kOne, matrix[4] / kOne, 0.0, 0.0};
}

double nominalFrameRate(const AVStream& stream)
{
    if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0) {
        return av_q2d(stream.avg_frame_rate);
    }
    if (stream.r_frame_rate.num > 0 && stream.r_frame_rate.den > 0) {
        return av_q2d(stream.r_frame_rate);
    }
    return 0.0;
}

} // namespace orvane
