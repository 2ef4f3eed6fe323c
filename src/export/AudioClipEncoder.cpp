/*
 * Turns a time range of a file's first audio stream into AAC packets. open builds one filter chain
 * that trims, shifts, resamples and folds down the sound. When pieces are joined, it first moves
 * their inner cuts onto zero crossings. It keeps that chain's text and the source arguments so
 * later passes can rebuild it. encodeAll runs decoder, filters and encoder once, or, with loudness
 * normalisation, measures the prepared sound and re-encodes it through fresh readers, graphs and
 * encoders until the tries settle. Every pass goes through filterRange, which seeks, decodes up to
 * the range's end and flushes the graph.
 */
#include "AudioClipEncoder.h"

#include "ClipLoudness.h"
#include "CutZeroCrossings.h"
#include "FfmpegError.h"
#include "LoudnessMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace orvane {
namespace {

constexpr int kFallbackSampleRate = 48000;
constexpr std::int64_t kBitsPerSecondPerChannel = 96'000;
// Rates an AAC stream can signal directly; any other source rate is resampled to the fallback.
constexpr std::array kAacSampleRates{96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};

// Keeps an exact match, otherwise 48000: 22050 stays 22050, and 47999 becomes 48000.
int aacSampleRate(int sourceRate)
{
    for (const int rate : kAacSampleRates) {
        if (rate == sourceRate) {
            return rate;
        }
    }
    return kFallbackSampleRate;
}

// Opens an AAC encoder with the coder that searches its quantisers from a constant start. The
// default two-loop coder now and then writes a frame whose decoded peak lands two or three
// decibels over what went in: a loudness try reads that as peaks to limit, lowers the limiter for
// the whole clip and ends short of the target. FFmpeg's developers also find the constant coder
// the better sounding one at these rates.
int openAacEncoder(AVCodecContext& codec, const AVCodec* aac)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "aac_coder", "fast", 0);
    const int rc = avcodec_open2(&codec, aac, &options);
    av_dict_free(&options);
    return rc;
}

// A fresh AAC encoder set up as `model`: each loudness trial encodes from the start, and its packets
// must be interchangeable with the model's (same settings, so the same stream header).
Result<CodecContextPtr> encoderLike(const AVCodecContext& model)
{
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    CodecContextPtr codec(aac != nullptr ? avcodec_alloc_context3(aac) : nullptr);
    if (!codec) {
        return ffmpegError(AVERROR_ENCODER_NOT_FOUND, "Preparing the AAC encoder");
    }
    // Same format, rate, layout and bit rate, so frame_size agrees with the model's and a sink
    // sized from the model still fits this encoder.
    codec->sample_fmt = model.sample_fmt;
    codec->sample_rate = model.sample_rate;
    av_channel_layout_copy(&codec->ch_layout, &model.ch_layout);
    codec->bit_rate = model.bit_rate;
    codec->time_base = model.time_base;
    // Copying the flags carries over the global-header choice, so the stream header is placed the
    // same way.
    codec->flags = model.flags;
    if (const int rc = openAacEncoder(*codec, aac); rc < 0) {
        return ffmpegError(rc, "Opening the AAC encoder");
    }
    return codec;
}

// Collects every packet the encoder has ready. EAGAIN (it wants more input) and EOF (it is fully
// flushed) both end the pass without error.
Status drainEncoder(AVCodecContext& codec, std::vector<PacketPtr>& packets)
{
    while (true) {
        PacketPtr packet = makePacket();
        if (!packet) {
            return ffmpegError(AVERROR(ENOMEM), "Encoding the sound");
        }
        const int rc = avcodec_receive_packet(&codec, packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return Done{};
        }
        if (rc < 0) {
            return ffmpegError(rc, "Encoding the sound");
        }
        packets.push_back(std::move(packet));
    }
}

// Appended to a chain that starts the sound at `startSeconds`: the pieces cut out of it and joined
// by crossfades. Each inner edge reaches half a blend into the removed stretch, where the planner
// left silence, so the joined sound lasts exactly as long as the pieces.
std::string piecesJoined(const std::vector<SourceRange>& pieces, double startSeconds)
{
    char text[160] = {};
    if (pieces.empty()) {
        return {};
    }
    // One piece needs no blending: it is trimmed in clip time, with its start clamped at 0.
    if (pieces.size() == 1) {
        std::snprintf(text, sizeof text, ",atrim=start=%.6f:end=%.6f,asetpts=PTS-STARTPTS",
                      std::max(pieces[0].start - startSeconds, 0.0), pieces[0].end - startSeconds);
        return text;
    }
    // Example: start 10, pieces [10,12], [13,15], [16,17] give trims [0,2.005], [2.995,5.005] and
    // [5.995,7]. That is 5.02 s of material minus two 0.01 s crossfades, the pieces' 5 s.
    const double half = kCutCrossfadeSeconds / 2.0;
    // asplit gives each trim its own copy of the prepared sound, labelled cut0, cut1 and so on.
    std::string graph = ",asplit=" + std::to_string(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        graph += "[cut" + std::to_string(i) + "]";
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Only inner edges are widened: the first piece keeps its start and the last keeps its
        // end.
        const double from = std::max(pieces[i].start - startSeconds - (i > 0 ? half : 0.0), 0.0);
        const double to = pieces[i].end - startSeconds + (i + 1 < pieces.size() ? half : 0.0);
        std::snprintf(text, sizeof text, ";[cut%zu]atrim=start=%.6f:end=%.6f,asetpts=PTS-STARTPTS[piece%zu]", i, from,
                      to, i);
        graph += text;
    }
    std::snprintf(text, sizeof text, "acrossfade=d=%.6f:c1=tri:c2=tri", kCutCrossfadeSeconds);
    graph += ";[piece0]";
    // Crossfades are chained left to right through joinedN labels; the last is left unlabelled, so
    // the caller's [out] ends the graph.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        graph += "[piece" + std::to_string(i) + "]" + text;
        if (i + 1 < pieces.size()) {
            graph += "[joined" + std::to_string(i) + "];[joined" + std::to_string(i) + "]";
        }
    }
    return graph;
}

} // namespace

Result<AudioClipEncoder> AudioClipEncoder::open(const std::filesystem::path& path, double startSeconds,
                                                double durationSeconds, bool globalHeader, bool normaliseLoudness,
                                                const std::vector<SourceRange>& pieces)
{
    auto decoder = MediaDecoder::open(path, AVMEDIA_TYPE_AUDIO);
    if (!decoder) {
        return decoder.error();
    }
    AVCodecContext& in = *decoder->codec();
    AVChannelLayout inputLayout{};
    // A layout with no channel order, or with no channels, is replaced by the default layout for
    // its count, at least mono, so later code always has a concrete layout.
    if (in.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || in.ch_layout.nb_channels == 0) {
        av_channel_layout_default(&inputLayout, std::max(in.ch_layout.nb_channels, 1));
    } else {
        av_channel_layout_copy(&inputLayout, &in.ch_layout);
    }
    // Mono sources stay mono; anything with two or more channels becomes stereo.
    const int channels = std::min(inputLayout.nb_channels, 2);
    AVChannelLayout outputLayout{};
    av_channel_layout_default(&outputLayout, channels);
    const int rate = aacSampleRate(in.sample_rate);
    const AVRational timeBase = decoder->stream()->time_base;

    const std::string sourceArgs = audioSourceArgs(timeBase, in.sample_rate, in.sample_fmt, inputLayout);
    const double end = startSeconds + durationSeconds;
    char description[512] = {};
    // Shifting by the unclamped start leaves room for the silence before the file's sound, which the
    // resampler fills in from time zero. More channels than two are folded down by the resampler's
    // standard matrix, scaled so that no sum can pass full scale (float output is otherwise left
    // unscaled, and a loud surround track would clip).
    const std::string layout = channelLayoutText(outputLayout);
    // Example: with start -2 and duration 5, atrim keeps file seconds [0,3], asetpts moves them to
    // [2,5], and aresample fills [0,2] with silence.
    std::snprintf(description, sizeof description,
                  "atrim=start=%.6f:end=%.6f,asetpts=PTS-%.6f/TB,"
                  "aresample=%d:async=1:first_pts=0:ochl=%s:rematrix_maxval=1,"
                  "aformat=sample_fmts=fltp:sample_rates=%d:channel_layouts=%s",
                  std::max(startSeconds, 0.0), std::max(end, 0.0), startSeconds, rate, layout.c_str(), rate,
                  layout.c_str());
    // The input layout is no longer needed once sourceArgs is built; channel layouts may own
    // allocated maps, so each one is uninitialised.
    av_channel_layout_uninit(&inputLayout);
    std::vector<SourceRange> cutPieces = pieces;
    // Only a join has inner edges to move; a single piece, or none, is used as given.
    if (pieces.size() > 1) {
        auto moved = piecesOnZeroCrossings(path, sourceArgs, description, startSeconds, end, pieces);
        if (!moved) {
            av_channel_layout_uninit(&outputLayout);
            return moved.error();
        }
        cutPieces = std::move(moved.value());
    }
    // This same text, joins included, is kept for the measuring and correcting passes, so they
    // process exactly what this graph produces.
    const std::string preparation = description + piecesJoined(cutPieces, startSeconds);
    auto filters = FilterPipeline::create(AVMEDIA_TYPE_AUDIO, sourceArgs, "[in]" + preparation + "[out]",
                                          "Preparing the sound of " + path.string());
    if (!filters) {
        av_channel_layout_uninit(&outputLayout);
        return filters.error();
    }

    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    CodecContextPtr codec(aac != nullptr ? avcodec_alloc_context3(aac) : nullptr);
    if (!codec) {
        av_channel_layout_uninit(&outputLayout);
        return ffmpegError(AVERROR_ENCODER_NOT_FOUND, "Preparing the AAC encoder");
    }
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = rate;
    av_channel_layout_copy(&codec->ch_layout, &outputLayout);
    av_channel_layout_uninit(&outputLayout);
    // 96 kb/s per channel, so 192000 for stereo.
    codec->bit_rate = kBitsPerSecondPerChannel * channels;
    // A time base of one sample, so packet timestamps count samples.
    codec->time_base = AVRational{1, rate};
    // The stream header goes into the codec's extradata instead of the packets.
    if (globalHeader) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int rc = openAacEncoder(*codec, aac); rc < 0) {
        return ffmpegError(rc, "Opening the AAC encoder");
    }
    // The AAC encoder takes frames of exactly frame_size samples, apart from the last, so the sink
    // regroups the filtered sound to that size.
    av_buffersink_set_frame_size(filters->sink(), codec->frame_size);

    AudioClipEncoder encoder(std::move(decoder.value()), std::move(filters.value()));
    encoder.codec_ = std::move(codec);
    encoder.startSeconds_ = startSeconds;
    encoder.endSeconds_ = end;
    encoder.normaliseLoudness_ = normaliseLoudness;
    encoder.sourceArgs_ = sourceArgs;
    encoder.preparation_ = preparation;
    encoder.path_ = path;
    return encoder;
}

Result<std::vector<SourceRange>> AudioClipEncoder::piecesOnZeroCrossings(const std::filesystem::path& path,
                                                                         const std::string& sourceArgs,
                                                                         const std::string& preparation,
                                                                         double startSeconds, double endSeconds,
                                                                         const std::vector<SourceRange>& pieces)
{
    // The sound (all channels summed) a little either side of each inner edge, in clip seconds;
    // a start is looked for up to one reach away from its place to give back the drift.
    constexpr double kAround = 3 * kZeroCrossingReachSeconds;
    // One stretch of summed sound: its bounds in clip seconds, the clip sample number of its first
    // collected sample (-1 until one arrives), and the samples themselves.
    struct Window {
        double from = 0.0;
        double to = 0.0;
        std::int64_t firstSample = -1;
        std::vector<float> sound;
    };
    std::vector<Window> windows;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // Two windows per inner edge: one at the end of the piece before and one at the start of
        // the piece after.
        for (const double edge : {pieces[i].end, pieces[i + 1].start}) {
            windows.push_back({edge - startSeconds - kAround, edge - startSeconds + kAround, -1, {}});
        }
    }
    auto reader = MediaDecoder::open(path, AVMEDIA_TYPE_AUDIO);
    if (!reader) {
        return reader.error();
    }
    // A graph of its own with the preparation but no joining, so frame timestamps read as clip
    // seconds.
    auto graph = FilterPipeline::create(AVMEDIA_TYPE_AUDIO, sourceArgs, "[in]" + preparation + "[out]",
                                        "Finding the cuts' zero crossings");
    if (!graph) {
        return graph.error();
    }
    double rate = 0.0;
    const double tick = av_q2d(graph->outputTimeBase());
    if (auto ran = filterRange(reader.value(), graph.value(), startSeconds, endSeconds, [&](AVFrame& frame) {
            rate = frame.sample_rate;
            const double first = static_cast<double>(frame.pts) * tick;
            const double last = first + frame.nb_samples / rate;
            for (Window& window : windows) {
                // Frames that miss a window entirely are skipped before any samples are looked at.
                if (window.to < first || window.from > last) {
                    continue;
                }
                for (int k = 0; k < frame.nb_samples; ++k) {
                    // Samples are numbered in clip time from the frame's rounded start, so numbers
                    // from different frames line up.
                    const std::int64_t sample = std::llround(first * rate) + k;
                    const double at = sample / rate;
                    if (at < window.from || at > window.to) {
                        continue;
                    }
                    if (window.firstSample < 0) {
                        window.firstSample = sample;
                    }
                    float sum = 0.0f;
                    for (int c = 0; c < frame.ch_layout.nb_channels; ++c) {
                        // The preparation ends in planar floats, one plane per channel, so each
                        // plane is read as floats.
                        sum += reinterpret_cast<const float*>(frame.extended_data[c])[k];
                    }
                    window.sound.push_back(sum);
                }
            }
            return Status(Done{});
        });
        !ran) {
        return ran.error();
    }
    // No frame came through the range, so the pieces stay where they were.
    if (rate <= 0.0) {
        return pieces;
    }
    // The search reach in samples, at the same rate as the windows.
    const auto reach = static_cast<std::size_t>(std::llround(kZeroCrossingReachSeconds * rate));
    // Maps a file-second position to a nearby crossing. The first window that holds its sample
    // decides, giving the crossing in file seconds or nothing.
    const ZeroCrossingNear near = [&](double seconds) -> std::optional<double> {
        const double clipSeconds = seconds - startSeconds;
        for (const Window& window : windows) {
            const std::int64_t target = std::llround(clipSeconds * rate) - window.firstSample;
            if (window.firstSample < 0 || target < 0 || target >= static_cast<std::int64_t>(window.sound.size())) {
                continue;
            }
            if (const auto found = nearestZeroCrossing(window.sound, static_cast<std::size_t>(target), reach)) {
                // From window index back to clip sample, then to file seconds by adding the clip's
                // start.
                return startSeconds + static_cast<double>(window.firstSample + static_cast<std::int64_t>(*found)) / rate;
            }
            return std::nullopt;
        }
        return std::nullopt;
    };
    return piecesAtZeroCrossings(pieces, near);
}

Status AudioClipEncoder::filterRange(MediaDecoder& decoder, FilterPipeline& filters, double startSeconds,
                                     double endSeconds, const FrameSink& take)
{
    if (auto sought = decoder.seekTo(startSeconds); !sought) {
        return sought;
    }
    // Pulls every frame the graph can give now and hands each one on; a null frame means the graph
    // needs more input or has finished.
    const auto drain = [&]() -> Status {
        while (true) {
            auto filtered = filters.pull();
            if (!filtered) {
                return filtered.error();
            }
            if (!filtered.value()) {
                return Done{};
            }
            if (auto taken = take(**filtered); !taken) {
                return taken;
            }
        }
    };
    const double secondsPerTick = av_q2d(decoder.stream()->time_base);
    while (true) {
        auto frame = decoder.nextFrame();
        if (!frame) {
            return frame.error();
        }
        // Stops at the end of the file or at the first frame starting at or after the end; a frame
        // that starts before the end is still pushed, and the graph trims it.
        if (!frame.value() || decoder.frameSeconds(**frame) >= endSeconds) {
            break;
        }
        AVFrame& f = **frame;
        // The frame's time is rewritten in stream ticks from frameSeconds, so the graph's trims in
        // file seconds and the source's time base read the same clock.
        f.pts = std::llround(decoder.frameSeconds(f) / secondsPerTick);
        if (auto pushed = filters.push(&f); !pushed) {
            return pushed;
        }
        if (auto drained = drain(); !drained) {
            return drained;
        }
    }
    // A null frame flushes the graph, and the last drain takes out what the graph held back.
    if (auto flushed = filters.push(nullptr); !flushed) {
        return flushed;
    }
    return drain();
}

Result<LoudnessMeasurement> AudioClipEncoder::measureSource()
{
    // The meter comes after the full preparation, so it measures the trimmed, resampled and joined
    // sound.
    const std::string chain = "[in]" + preparation_ + "," + kLoudnessMeterFilter + "[out]";
    auto meterGraph = FilterPipeline::create(AVMEDIA_TYPE_AUDIO, sourceArgs_, chain, "Measuring the loudness");
    if (!meterGraph) {
        return meterGraph.error();
    }
    auto reader = MediaDecoder::open(path_, AVMEDIA_TYPE_AUDIO);
    if (!reader) {
        return reader.error();
    }
    LoudnessMeter meter;
    if (auto ran = filterRange(reader.value(), meterGraph.value(), [&meter](AVFrame& frame) {
            meter.observe(frame);
            return Status(Done{});
        });
        !ran) {
        return ran.error();
    }
    return meter.result();
}

Result<std::vector<PacketPtr>> AudioClipEncoder::encodeThrough(MediaDecoder& decoder, FilterPipeline& filters,
                                                                AVCodecContext& codec)
{
    std::vector<PacketPtr> packets;
    if (auto ran = filterRange(decoder, filters, [&](AVFrame& f) -> Status {
            // Graph timestamps are converted into the encoder's one-sample ticks.
            f.pts = av_rescale_q(f.pts, filters.outputTimeBase(), codec.time_base);
            if (const int rc = avcodec_send_frame(&codec, &f); rc < 0) {
                return ffmpegError(rc, "Encoding the sound");
            }
            return drainEncoder(codec, packets);
        });
        !ran) {
        return ran.error();
    }
    // A null frame flushes the encoder; the last drain collects its delayed packets.
    if (const int rc = avcodec_send_frame(&codec, nullptr); rc < 0) {
        return ffmpegError(rc, "Finishing the AAC encode");
    }
    if (auto drained = drainEncoder(codec, packets); !drained) {
        return drained.error();
    }
    return packets;
}

Result<AudioClipEncoder::LoudnessTrial> AudioClipEncoder::encodeCorrected(const LoudnessCorrection& correction)
{
    // The limiter works on doubles; the encoder takes planar floats again.
    const std::string chain =
        "[in]" + preparation_ + "," + loudnessFilterText(correction, codec_->sample_rate) +
                              ",aformat=sample_fmts=fltp[out]";
    auto filters = FilterPipeline::create(AVMEDIA_TYPE_AUDIO, sourceArgs_, chain, "Setting the loudness");
    if (!filters) {
        return filters.error();
    }
    // Fixed-size frames again, as the encoder requires; the trial encoder below has the same frame
    // size as codec_.
    av_buffersink_set_frame_size(filters->sink(), codec_->frame_size);
    auto reader = MediaDecoder::open(path_, AVMEDIA_TYPE_AUDIO);
    if (!reader) {
        return reader.error();
    }
    // A new reader and encoder for each trial: each one starts from the range's start, and a
    // flushed encoder takes no more frames.
    auto codec = encoderLike(*codec_);
    if (!codec) {
        return codec.error();
    }
    auto packets = encodeThrough(reader.value(), filters.value(), **codec);
    if (!packets) {
        return packets.error();
    }
    auto reached = measureEncodedLoudness(**codec, packets.value());
    if (!reached) {
        return reached.error();
    }
    return LoudnessTrial{std::move(packets.value()), reached.value()};
}

Result<std::vector<PacketPtr>> AudioClipEncoder::encodeAtPlatformLoudness()
{
    auto measured = measureSource();
    if (!measured) {
        return measured.error();
    }
    const LoudnessCorrection correction = planLoudnessCorrection(kClipLoudness, measured.value());
    // When the plan leaves the sound alone, the graph and encoder made by open do the work.
    if (!correction.changesSound()) {
        return encodeThrough(decoder_, filters_, *codec_);
    }
    // What the listener gets is the decoded AAC: the encoder's filtering and the limiter both move
    // loudness and peaks a little, so each trial is judged on its own decoded packets.
    std::optional<LoudnessTrial> best;
    LoudnessTries tries(kClipLoudness, correction);
    // The tries decide how many encodes run. record says whether this trial is the best so far,
    // and only then are its packets kept.
    while (const auto next = tries.next()) {
        auto trial = encodeCorrected(*next);
        if (!trial) {
            return trial.error();
        }
        if (tries.record(trial->reached)) {
            best = std::move(trial.value());
        }
    }
    return std::move(best->packets);
}

Result<std::vector<PacketPtr>> AudioClipEncoder::encodeAll()
{
    if (normaliseLoudness_) {
        return encodeAtPlatformLoudness();
    }
    return encodeThrough(decoder_, filters_, *codec_);
}

} // namespace orvane
