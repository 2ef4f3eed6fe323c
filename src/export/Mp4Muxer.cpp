/*
 * Writes an MP4 through libavformat in the order open(), addStream() for each stream,
 * writeHeader(), write() per packet, then finish(). Packet times arrive in the caller's time base
 * and are rescaled to each stream's own, which the muxer may change when the header is written.
 */
#include "Mp4Muxer.h"

#include "FfmpegError.h"

namespace orvane {

Result<Mp4Muxer> Mp4Muxer::open(const std::filesystem::path& path)
{
    Mp4Muxer muxer;
    muxer.path_ = path;
    const std::string name = path.string();
    AVFormatContext* format = nullptr;
    if (const int rc = avformat_alloc_output_context2(&format, nullptr, "mp4", name.c_str()); rc < 0) {
        return ffmpegError(rc, "Preparing the MPEG-4 file " + name);
    }
    muxer.format_.reset(format);
    // If opening the file fails, format_ already owns the context and releases it with the muxer.
    if (const int rc = avio_open(&format->pb, name.c_str(), AVIO_FLAG_WRITE); rc < 0) {
        return ffmpegError(rc, "Opening " + name + " for writing");
    }
    return muxer;
}

Result<int> Mp4Muxer::addStream(const AVCodecContext& encoder, unsigned codecTag)
{
    AVStream* stream = avformat_new_stream(format_.get(), nullptr);
    if (stream == nullptr) {
        return ffmpegError(AVERROR(ENOMEM), "Adding a stream to " + path_.string());
    }
    if (const int rc = avcodec_parameters_from_context(stream->codecpar, &encoder); rc < 0) {
        return ffmpegError(rc, "Adding a stream to " + path_.string());
    }
    stream->codecpar->codec_tag = codecTag;
    // This is only a request: avformat_write_header may pick another stream time base, which is
    // why write() and seconds() read it back from the stream.
    stream->time_base = encoder.time_base;
    if (encoder.codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->avg_frame_rate = encoder.framerate;
        stream->sample_aspect_ratio = encoder.sample_aspect_ratio;
    }
    return stream->index;
}

Status Mp4Muxer::writeHeader()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int rc = avformat_write_header(format_.get(), &options);
    // Options the muxer did not consume stay in the dictionary, so it is freed either way before
    // the result is checked.
    av_dict_free(&options);
    if (rc < 0) {
        return ffmpegError(rc, "Writing the header of " + path_.string());
    }
    return Done{};
}

Status Mp4Muxer::write(AVPacket& packet, int streamIndex, AVRational timeBase)
{
    packet.stream_index = streamIndex;
    // For example, pts 45 in 1/30 becomes 23040 if the stream's time base is 1/15360.
    av_packet_rescale_ts(&packet, timeBase, format_->streams[streamIndex]->time_base);
    if (const int rc = av_interleaved_write_frame(format_.get(), &packet); rc < 0) {
        return ffmpegError(rc, "Writing " + path_.string());
    }
    return Done{};
}

Status Mp4Muxer::finish()
{
    if (const int rc = av_write_trailer(format_.get()); rc < 0) {
        return ffmpegError(rc, "Finishing " + path_.string());
    }
    // Closes the file and sets format_->pb to null.
    if (const int rc = avio_closep(&format_->pb); rc < 0) {
        return ffmpegError(rc, "Closing " + path_.string());
    }
    return Done{};
}

double Mp4Muxer::seconds(std::int64_t time, int streamIndex) const
{
    return static_cast<double>(time) * av_q2d(format_->streams[streamIndex]->time_base);
}

} // namespace orvane
