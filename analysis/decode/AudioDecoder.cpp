/*
 * Decodes every audio stream of an opened input, resampling each to 16 kHz float planes, one per
 * channel. run drives readAudioPackets, whose packets go through decodePacket to convert; a
 * stream's first decoded frame calls startStream, which builds its resampler, gives its channels
 * consecutive track numbers and places it on the shared timeline. accumulate adds each channel
 * into the mix and into that track's per-frame energy. After reading, run trims the mix to the
 * furthest stream, turns energies into dB levels and compares the index's claimed length with what
 * decoded.
 */
#include "AudioDecoder.h"

#include "Levels.h"
#include "MediaInput.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {

// A stream with more channels is rematrixed by the resampler down to this many output channels,
// each of which becomes a track.
constexpr int kMaxChannelsPerStream = 8;
// Audio ending this much before its index says is a file cut short, not an encoder's rounding.
constexpr double kTruncationSeconds = 1.0;

// Resampling state of one audio stream: its channels become consecutive tracks.
struct StreamTracks {
    // Null until the stream's first decoded frame; run uses that to call startStream exactly once
    // and to skip draining streams that never produced a frame.
    ResamplerPtr resampler;
    int channels = 0;
    // Index of this stream's first channel in trackEnergy_; its other channels follow
    // consecutively.
    std::size_t firstTrack = 0;
    std::int64_t writeSample = -1; // position of the stream's next sample in the mix
};

class Decoder {
public:
    Decoder(MediaInput input, Progress& progress) : input_(std::move(input)), progress_(progress) {}

    Result<DecodedAudio> run(const std::string& path);

private:
    Status startStream(StreamTracks& tracks, const AudioStream& stream, const AVFrame& frame);
    Status convert(StreamTracks& tracks, const AVFrame* frame);
    void accumulate(std::size_t track, std::int64_t position, const float* samples, int count, float mixGain);
    MediaFacts readMediaFacts(const std::string& path) const;
    double containerDurationSeconds() const;
    double claimedAudioEndSeconds() const;

    MediaInput input_;
    Progress& progress_;
    std::vector<StreamTracks> tracks_;
    // Grows on demand with slack past the last written sample; run trims it to the furthest
    // stream's end.
    std::vector<float> mix_;
    // Per track, the sum of squared samples in each 160-sample frame.
    std::vector<std::vector<double>> trackEnergy_;
    // Scratch output buffers reused for every conversion, one per channel, sized for the widest
    // stream seen.
    std::vector<std::vector<float>> planes_;
};

Status Decoder::startStream(StreamTracks& tracks, const AudioStream& stream, const AVFrame& frame)
{
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, std::min(frame.ch_layout.nb_channels, kMaxChannelsPerStream));
    AVChannelLayout inLayout{};
    av_channel_layout_copy(&inLayout, &frame.ch_layout);
    SwrContext* raw = nullptr;
    int status = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLTP, kAnalysisRate, &inLayout,
                                     static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    // Ownership is taken before the status check, so a context that then fails swr_init is still
    // freed by its owner.
    tracks.resampler.reset(raw);
    tracks.channels = outLayout.nb_channels;
    av_channel_layout_uninit(&outLayout);
    av_channel_layout_uninit(&inLayout);
    if (status >= 0) status = swr_init(tracks.resampler.get());
    if (status < 0) return inputError("cannot convert audio: " + ffmpegErrorText(status));

    // Tracks are appended when a stream delivers its first frame, so track order follows that
    // order rather than container stream order.
    tracks.firstTrack = trackEnergy_.size();
    trackEnergy_.resize(trackEnergy_.size() + static_cast<std::size_t>(tracks.channels));

    // Streams meet on the container's timeline by their first timestamp.
    const std::int64_t pts = frame.best_effort_timestamp;
    const std::int64_t start = input_.format->start_time == AV_NOPTS_VALUE ? 0 : input_.format->start_time;
    // Example: time base 1/48000, first pts 96000, container start 0 gives 2.0 s, so the stream
    // starts writing at sample 32000; a start before the container's own is clamped to 0.
    const double seconds = pts == AV_NOPTS_VALUE
        ? 0.0
        : av_q2d(stream.timeBase) * static_cast<double>(pts) - static_cast<double>(start) / AV_TIME_BASE;
    tracks.writeSample = std::max<std::int64_t>(0, std::llround(seconds * kAnalysisRate));
    return Done{};
}

void Decoder::accumulate(std::size_t track, std::int64_t position, const float* samples, int count, float mixGain)
{
    // A stream not yet placed (position -1) or an empty conversion adds nothing.
    if (count <= 0 || position < 0) return;
    const auto first = static_cast<std::size_t>(position);
    const std::size_t end = first + static_cast<std::size_t>(count);
    // Growing by at least half again keeps repeated appends cheap; the new samples are zero, so a
    // stream starting late leaves silence before it.
    if (mix_.size() < end) mix_.resize(std::max(end, mix_.size() + mix_.size() / 2));
    auto& energy = trackEnergy_[track];
    // Frames round up: an end of 161 samples needs 2 energy frames; run later drops any frame past
    // the last complete one.
    const std::size_t frames = (end + kFrameSamples - 1) / kFrameSamples;
    if (energy.size() < frames) energy.resize(std::max(frames, energy.size() + energy.size() / 2));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        mix_[first + i] += samples[i] * mixGain;
        energy[(first + i) / kFrameSamples] += static_cast<double>(samples[i]) * samples[i];
    }
}

Status Decoder::convert(StreamTracks& tracks, const AVFrame* frame)
{
    const int inSamples = frame ? frame->nb_samples : 0;
    // swr_get_out_samples bounds the output for this input plus what the resampler holds buffered,
    // and 32 samples are added as spare; with no frame it sizes the drained tail.
    const int capacity = swr_get_out_samples(tracks.resampler.get(), inSamples) + 32;
    const auto channels = static_cast<std::size_t>(tracks.channels);
    planes_.resize(std::max(planes_.size(), channels));
    std::vector<std::uint8_t*> outPointers(channels, nullptr);
    for (std::size_t c = 0; c < channels; ++c) {
        planes_[c].resize(static_cast<std::size_t>(capacity));
        outPointers[c] = reinterpret_cast<std::uint8_t*>(planes_[c].data());
    }
    // A null input asks the resampler for its buffered remainder.
    const int produced = swr_convert(tracks.resampler.get(), outPointers.data(), capacity,
                                     frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                     inSamples);
    if (produced < 0) return inputError("cannot convert audio: " + ffmpegErrorText(produced));
    // The channels of one stream share a voice mix; separate streams add up like a mixing desk.
    const float mixGain = 1.0f / static_cast<float>(channels);
    for (std::size_t c = 0; c < channels; ++c)
        accumulate(tracks.firstTrack + c, tracks.writeSample, planes_[c].data(), produced, mixGain);
    // Later frames are placed by counting produced samples, not by their timestamps.
    tracks.writeSample += produced;
    return Done{};
}

MediaFacts Decoder::readMediaFacts(const std::string& path) const
{
    MediaFacts facts;
    facts.path = path;
    AVFormatContext* format = input_.format.get();
    // The first video stream that is not a cover picture supplies size and rate; an audio-only
    // file keeps 0 for both.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        // Phones store portrait video as landscape pictures turned on display.
        if (std::lround(std::abs(displayRotation(*stream))) % 180 == 90) std::swap(facts.width, facts.height);
        const AVRational rate = av_guess_frame_rate(format, const_cast<AVStream*>(stream), nullptr);
        // An unknown frame rate leaves fps at 0.
        if (rate.num > 0 && rate.den > 0) facts.fps = av_q2d(rate);
        break;
    }
    return facts;
}

double Decoder::containerDurationSeconds() const
{
    const std::int64_t duration = input_.format->duration;
    // A missing or non-positive duration reads as 0, which run treats as unknown.
    return duration == AV_NOPTS_VALUE || duration <= 0 ? 0.0 : static_cast<double>(duration) / AV_TIME_BASE;
}

// Where the index says the audio ends, on the container's timeline.
double Decoder::claimedAudioEndSeconds() const
{
    // Each stream's end is its own start plus duration, shifted onto the container's timeline; the
    // latest one wins, streams without a duration are skipped, and 0 means no claim.
    const std::int64_t start = input_.format->start_time == AV_NOPTS_VALUE ? 0 : input_.format->start_time;
    double end = 0.0;
    for (const auto& audio : input_.audio) {
        const AVStream* stream = input_.format->streams[audio.streamIndex];
        if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) continue;
        const std::int64_t first = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        end = std::max(end, av_q2d(stream->time_base) * static_cast<double>(first + stream->duration) -
                                static_cast<double>(start) / AV_TIME_BASE);
    }
    return end;
}

Result<DecodedAudio> Decoder::run(const std::string& path)
{
    // One resampling state per audio stream, matched by audio index.
    tracks_.resize(input_.audio.size());
    FramePtr frame(av_frame_alloc());
    if (!frame) return inputError("out of memory reading " + path);
    const Status read = readAudioPackets(input_, progress_, [&](std::size_t index, const AVPacket* packet) {
        AudioStream& stream = input_.audio[index];
        StreamTracks& tracks = tracks_[index];
        const Status decoded = decodePacket(*stream.codec, packet, *frame, [&](const AVFrame& decodedFrame) {
            if (!tracks.resampler)
                if (const Status started = startStream(tracks, stream, decodedFrame); !started) return started;
            return convert(tracks, &decodedFrame);
        });
        // On a stream's null flush, once the decoder has drained, the resampler is drained too; a
        // stream that never started has nothing to drain.
        if (!decoded || packet || !tracks.resampler) return decoded;
        return convert(tracks, nullptr); // drain the resampler at the end
    });
    if (!read) return read.error();

    std::size_t samples = 0;
    // The audio length is the furthest any stream wrote; a stream never placed (-1) counts as 0.
    for (const auto& tracks : tracks_) samples = std::max<std::size_t>(samples, std::max<std::int64_t>(0, tracks.writeSample));
    // Less than one 10 ms frame of sound counts as no audio.
    if (samples < kFrameSamples) return inputError(path + " has no decodable audio");

    DecodedAudio audio;
    audio.media = readMediaFacts(path);
    const double durationSeconds = containerDurationSeconds();
    const double decodedSeconds = static_cast<double>(samples) / kAnalysisRate;
    // The container's duration is preferred; the decoded length stands in only when the container
    // gives none.
    audio.media.durationSeconds = durationSeconds > 0 ? durationSeconds : decodedSeconds;
    // A file cut short with its index intact claims more than it holds: what decodes is what there is.
    if (const double claimed = claimedAudioEndSeconds(); claimed > decodedSeconds + kTruncationSeconds) {
        audio.claimedDurationSeconds = claimed;
        audio.media.durationSeconds = decodedSeconds;
    }
    // Trims the growth slack so the mix holds exactly the decoded length.
    mix_.resize(samples);
    audio.mix = std::move(mix_);
    // A trailing partial frame gets no level, matching frameLevelsDb.
    const std::size_t frames = samples / kFrameSamples;
    for (auto& energy : trackEnergy_) {
        // A track whose stream ended earlier is padded with zero energy, which powerToDb turns
        // into kSilenceDb.
        energy.resize(frames);
        std::vector<float> levels(frames);
        // Summed energy over 160 samples is the frame's mean power.
        for (std::size_t f = 0; f < frames; ++f) levels[f] = powerToDb(energy[f] / kFrameSamples);
        audio.trackLevelsDb.push_back(std::move(levels));
    }
    return audio;
}

} // namespace

Result<DecodedAudio> decodeAudio(const std::string& path, Progress& progress)
{
    auto input = openMediaInput(path);
    if (!input) return input.error();
    Decoder decoder(std::move(input.value()), progress);
    return decoder.run(path);
}

} // namespace orvane::tessaly
