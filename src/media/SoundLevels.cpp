/*
 * Measures the loudness of each audio stream in a file. The file is opened with libavformat, and a
 * decoder is opened for every audio stream that has one. All other streams are discarded. Each
 * packet is routed to its stream's TrackMeter, which resamples decoded frames to mono float at the
 * same rate and folds the squared samples into fixed windows of RMS. After the last packet, every
 * decoder is flushed and any partial last window is closed. windowsBetween maps a time range to
 * window indices, which rmsBetween and peakBetween then combine.
 */
#include "SoundLevels.h"

#include "FfmpegError.h"
#include "FfmpegPtr.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace orvane {
namespace {

// One sound stream being decoded, mixed to mono floats and folded into windows.
struct TrackMeter {
    AVStream* stream = nullptr;
    CodecContextPtr codec;
    ResamplerPtr mixer;
    std::vector<float> mono;
    // Window length in samples, set by openTrack; for example, 48000 Hz at 0.01 s gives 480.
    std::size_t samplesPerWindow = 1;
    double sumOfSquares = 0.0;
    std::size_t samplesInWindow = 0;
    std::vector<float> rms;

    // The counters persist across calls, so a window can span several decoded frames.
    void add(const float* samples, int count)
    {
        for (int i = 0; i < count; ++i) {
            sumOfSquares += static_cast<double>(samples[i]) * samples[i];
            if (++samplesInWindow == samplesPerWindow)
                closeWindow();
        }
    }
    void closeWindow()
    {
        // samplesInWindow is never zero here: add calls this when the count reaches
        // samplesPerWindow, which is at least 1, and the final call happens only when the count is
        // positive.
        rms.push_back(static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(samplesInWindow))));
        sumOfSquares = 0.0;
        samplesInWindow = 0;
    }
    void mix(AVFrame& frame)
    {
        // The mixer is built from the first decoded frame's layout, format and rate, with the same
        // rate out, so only channels and sample format change. If setup fails, the frame is
        // dropped and the next frame tries again.
        if (!mixer) {
            AVChannelLayout monoLayout = AV_CHANNEL_LAYOUT_MONO;
            SwrContext* made = nullptr;
            const int rc = swr_alloc_set_opts2(&made, &monoLayout, AV_SAMPLE_FMT_FLT, frame.sample_rate,
                                               &frame.ch_layout, static_cast<AVSampleFormat>(frame.format),
                                               frame.sample_rate, 0, nullptr);
            ResamplerPtr candidate(made);
            if (rc < 0 || swr_init(candidate.get()) < 0)
                return;
            mixer = std::move(candidate);
        }
        // swr_get_out_samples gives an upper bound that includes samples still buffered in the
        // mixer.
        mono.resize(static_cast<std::size_t>(swr_get_out_samples(mixer.get(), frame.nb_samples)));
        auto* out = reinterpret_cast<uint8_t*>(mono.data());
        const int converted = swr_convert(mixer.get(), &out, static_cast<int>(mono.size()),
                                          const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
        if (converted > 0)
            add(mono.data(), converted);
    }
};

// Returns false rather than an error when no decoder exists for the codec, so the caller skips
// that stream. Allocation or open failures are errors and end the whole reading.
Result<bool> openTrack(TrackMeter& track, AVStream* stream, double windowSeconds, const std::string& name)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        return false;
    track.stream = stream;
    track.codec.reset(avcodec_alloc_context3(codec));
    if (!track.codec)
        return ffmpegError(AVERROR(ENOMEM), "Measuring the sound of " + name);
    if (const int rc = avcodec_parameters_to_context(track.codec.get(), stream->codecpar); rc < 0)
        return ffmpegError(rc, "Measuring the sound of " + name);
    track.codec->pkt_timebase = stream->time_base;
    if (const int rc = avcodec_open2(track.codec.get(), codec, nullptr); rc < 0)
        return ffmpegError(rc, "Opening the sound decoder for " + name);
    // The rate is at least 1, so a stream stating 0 still gets a window size; for example, 44100
    // Hz at 0.01 s gives 441 samples, and a tiny windowSeconds that rounds to 0 is raised to 1.
    const int rate = std::max(1, stream->codecpar->sample_rate);
    track.samplesPerWindow = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(rate * windowSeconds)));
    return true;
}

// Pulls every frame the decoder has ready, stopping at the first nonzero return (more input
// needed, end, or error).
void drain(TrackMeter& track, AVFrame& frame)
{
    while (avcodec_receive_frame(track.codec.get(), &frame) == 0) {
        track.mix(frame);
        av_frame_unref(&frame);
    }
}

} // namespace

namespace {

// The windows of `levels` that [startSeconds, endSeconds) touches, clipped to what was measured.
std::span<const float> windowsBetween(const SoundLevels& levels, double startSeconds, double endSeconds)
{
    // With 0.01 s windows, the range [0.015, 0.032) gives first 1 and last 4, which selects
    // windows 1 to 3. Negative times are clamped to 0.
    const auto first = static_cast<std::ptrdiff_t>(std::floor(std::max(0.0, startSeconds) / levels.windowSeconds));
    const auto last = static_cast<std::ptrdiff_t>(std::ceil(std::max(0.0, endSeconds) / levels.windowSeconds));
    const auto end = std::min<std::ptrdiff_t>(last, static_cast<std::ptrdiff_t>(levels.rms.size()));
    // Empty when the range is empty or starts past the last measured window.
    if (first >= end)
        return {};
    return std::span<const float>(levels.rms).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
}

} // namespace

double SoundLevels::rmsBetween(double startSeconds, double endSeconds) const
{
    const std::span<const float> windows = windowsBetween(*this, startSeconds, endSeconds);
    if (windows.empty())
        return 0.0;
    double sum = 0.0;
    for (const float level : windows)
        sum += static_cast<double>(level) * level;
    // The mean of squared window levels equals the RMS of the underlying samples when the windows
    // hold equal sample counts; only the final window can be shorter.
    return std::sqrt(sum / static_cast<double>(windows.size()));
}

double SoundLevels::peakBetween(double startSeconds, double endSeconds) const
{
    const std::span<const float> windows = windowsBetween(*this, startSeconds, endSeconds);
    return windows.empty() ? 0.0 : *std::max_element(windows.begin(), windows.end());
}

Result<std::vector<SoundLevels>> readSoundLevels(const std::filesystem::path& file, double windowSeconds)
{
    const std::string name = file.string();
    AVFormatContext* opened = nullptr;
    if (const int rc = avformat_open_input(&opened, name.c_str(), nullptr, nullptr); rc < 0)
        return ffmpegError(rc, "Opening " + name);
    InputFormatPtr format(opened);
    if (const int rc = avformat_find_stream_info(opened, nullptr); rc < 0)
        return ffmpegError(rc, "Reading the streams of " + name);

    std::vector<std::unique_ptr<TrackMeter>> tracks;
    // Indexed by stream so each packet finds its meter directly; the entry stays null for
    // non-audio streams and for streams without a decoder.
    std::vector<TrackMeter*> byStream(opened->nb_streams, nullptr);
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        AVStream* stream = opened->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            // Discarding lets the demuxer skip the packets of non-audio streams.
            stream->discard = AVDISCARD_ALL;
            continue;
        }
        auto track = std::make_unique<TrackMeter>();
        auto ready = openTrack(*track, stream, windowSeconds, name);
        if (!ready)
            return ready.error();
        if (!*ready)
            continue;
        byStream[i] = track.get();
        tracks.push_back(std::move(track));
    }
    if (tracks.empty())
        return ffmpegError(AVERROR_STREAM_NOT_FOUND, "Finding the sound of " + name);

    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    if (!packet || !frame)
        return ffmpegError(AVERROR(ENOMEM), "Measuring the sound of " + name);
    while (true) {
        const int rc = av_read_frame(opened, packet.get());
        if (rc == AVERROR_EOF)
            break;
        if (rc < 0)
            break; // a file cut short: what was read so far is measured
        TrackMeter* track = byStream[static_cast<std::size_t>(packet->stream_index)];
        // A packet the decoder rejects is skipped, and reading goes on with the next packet.
        if (track != nullptr && avcodec_send_packet(track->codec.get(), packet.get()) >= 0)
            drain(*track, *frame);
        av_packet_unref(packet.get());
    }
    std::vector<SoundLevels> levels;
    for (auto& track : tracks) {
        // A null packet flushes the decoder, and the following drain collects the frames it was
        // still holding.
        avcodec_send_packet(track->codec.get(), nullptr);
        drain(*track, *frame);
        if (track->samplesInWindow > 0)
            track->closeWindow();
        // The windows are moved out, giving one entry per measured track in stream order.
        levels.push_back(SoundLevels{windowSeconds, std::move(track->rms)});
    }
    return levels;
}

} // namespace orvane
