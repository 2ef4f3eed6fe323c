#include "PictureDecoder.h"

#include "ExitCodes.h"
#include "FfmpegError.h"

#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace orvane::tessaly {

namespace {

// The probe watches this much of the start, and trusts a pass only on this many P or I frames
// compared (an encoder that predicts from B frames does so within the first few).
constexpr double kProbeSeconds = 3.0;
constexpr int kProbeFrames = 8;
// Frames of one decoder waiting for the other's at the same time (each held in memory); more
// means the two have drifted apart and the probe gives up.
constexpr std::size_t kMaxAwaiting = 8;

StudioError decodeError(const std::string& message) { return {kErrorDomain, kExitAnalysis, message}; }

Result<CodecContextPtr> openCodec(const AVStream& stream, AVDiscard skip)
{
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder) return decodeError("no decoder for the picture");
    CodecContextPtr codec(avcodec_alloc_context3(decoder));
    if (!codec) return decodeError("out of memory opening the picture's decoder");
    int status = avcodec_parameters_to_context(codec.get(), stream.codecpar);
    // Only a small grey copy is looked at: the loop filter's smoothing goes.
    codec->thread_count = 1;
    codec->skip_loop_filter = AVDISCARD_ALL;
    codec->skip_frame = skip;
    codec->flags2 |= AV_CODEC_FLAG2_FAST;
    if (status >= 0) status = avcodec_open2(codec.get(), decoder, nullptr);
    if (status < 0) return decodeError("cannot open the picture's decoder: " + ffmpegErrorText(status));
    return codec;
}

bool sameLuma(const AVFrame& a, const AVFrame& b)
{
    if (a.width != b.width || a.height != b.height || a.format != b.format || !a.data[0] || !b.data[0]) return false;
    const int bytes = av_image_get_linesize(static_cast<AVPixelFormat>(a.format), a.width, 0);
    if (bytes <= 0) return false;
    for (int row = 0; row < a.height; ++row)
        if (std::memcmp(a.data[0] + static_cast<std::ptrdiff_t>(row) * a.linesize[0],
                        b.data[0] + static_cast<std::ptrdiff_t>(row) * b.linesize[0], static_cast<std::size_t>(bytes)) != 0)
            return false;
    return true;
}

// Sends a packet (null: the end) and hands each finished frame to `take`.
Status decode(AVCodecContext& codec, const AVPacket* packet, AVFrame& frame, const std::function<Status(AVFrame&)>& take)
{
    const int sent = avcodec_send_packet(&codec, packet);
    if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
        return decodeError("cannot decode the picture: " + ffmpegErrorText(sent));
    while (true) {
        const int received = avcodec_receive_frame(&codec, &frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return Done{};
        if (received == AVERROR_INVALIDDATA) continue;
        if (received < 0) return decodeError("cannot decode the picture: " + ffmpegErrorText(received));
        const Status taken = take(frame);
        av_frame_unref(&frame);
        if (!taken) return taken;
    }
}

} // namespace

Result<PictureDecoder> PictureDecoder::open(const AVStream& stream)
{
    PictureDecoder decoder;
    decoder.stream_ = &stream;
    auto codec = openCodec(stream, AVDISCARD_NONREF);
    if (!codec) return codec.error();
    decoder.codec_ = std::move(codec.value());
    decoder.frame_ = makeFrame();
    if (!decoder.frame_) return decodeError("out of memory reading the picture");
    // Without B frames there is nothing more to skip and nothing to probe.
    if (stream.codecpar->video_delay > 0) {
        auto probe = openCodec(stream, AVDISCARD_BIDIR);
        decoder.probeFrame_ = makeFrame();
        if (probe && decoder.probeFrame_) decoder.probe_ = std::move(probe.value());
    }
    return decoder;
}

Status PictureDecoder::send(const AVPacket* packet, const FrameSink& take)
{
    const Status decoded = decode(*codec_, packet, *frame_, [&](AVFrame& frame) -> Status {
        if (probe_) {
            if (frame.pict_type == AV_PICTURE_TYPE_B) sawReferencedB_ = true;
            else keep(mainFrames_, frame);
        }
        return take(frame);
    });
    if (!decoded) return decoded;
    if (probe_) probe(packet);
    return Done{};
}

void PictureDecoder::keep(std::map<std::int64_t, FramePtr>& frames, const AVFrame& frame)
{
    FramePtr kept = makeFrame();
    if (kept && av_frame_ref(kept.get(), &frame) >= 0) frames.insert_or_assign(frame.best_effort_timestamp, std::move(kept));
}

void PictureDecoder::probe(const AVPacket* packet)
{
    // The probe only ever saves work: a probe decoder that fails leaves the full decode as it is.
    if (!decode(*probe_, packet, *probeFrame_, [&](AVFrame& frame) -> Status {
            keep(probeFrames_, frame);
            return Done{};
        })) {
        finishProbe(false);
        return;
    }
    // The two decoders finish a frame at different packets: compare the frames both have.
    std::int64_t last = AV_NOPTS_VALUE;
    for (auto it = probeFrames_.begin(); it != probeFrames_.end();) {
        const auto same = mainFrames_.find(it->first);
        if (same == mainFrames_.end()) {
            ++it;
            continue;
        }
        if (!sameLuma(*same->second, *it->second)) {
            finishProbe(false);
            return;
        }
        ++compared_;
        last = it->first;
        mainFrames_.erase(mainFrames_.begin(), std::next(same));
        it = probeFrames_.erase(probeFrames_.begin(), std::next(it));
    }
    if (mainFrames_.size() > kMaxAwaiting || probeFrames_.size() > kMaxAwaiting) {
        finishProbe(false);
        return;
    }
    const double seconds = last != AV_NOPTS_VALUE && stream_->start_time != AV_NOPTS_VALUE
        ? av_q2d(stream_->time_base) * static_cast<double>(last - stream_->start_time)
        : 0.0;
    if (seconds >= kProbeSeconds || !packet) finishProbe(compared_ >= kProbeFrames && sawReferencedB_);
}

void PictureDecoder::finishProbe(bool passed)
{
    probe_.reset();
    probeFrame_.reset();
    mainFrames_.clear();
    probeFrames_.clear();
    if (passed) {
        // Read at every slice, so the change holds from the next packet on.
        codec_->skip_frame = AVDISCARD_BIDIR;
        skipping_ = true;
    }
}

} // namespace orvane::tessaly
