#include "VoiceCleanup.h"

#include "DenoisedScratch.h"
#include "ExitCodes.h"
#include "Levels.h"
#include "LoudnessCorrection.h"
#include "LoudnessMeter.h"
#include "MediaInput.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace orvane::tessaly {

namespace {

constexpr int kCleanRate = 48000;
constexpr std::size_t kMeterFrameSamples = kCleanRate / 100; // 10 ms
// The voice is brought to a working level first so the denoiser acts alike on quiet and hot
// sources; its noise floor setting sits a little over the room's own level, which with noise
// tracking takes 15 to 25 dB off the room between words and never all of it.
constexpr double kWorkingLufs = -23.0;
constexpr double kDenoiseOverFloorDb = 10.0;
constexpr double kMaxNoiseReductionDb = 25.0;
constexpr int kDenoiserDelaySamples = kCleanRate / 40;
// Podcast loudness: -16 LUFS integrated, true peak at most -1 dBTP.
constexpr LoudnessTarget kPodcastLoudness{-16.0, -1.0};
constexpr double kSpeechLimitedLoudnessPerDb = 0.55;

StudioError cleanupError(const std::string& message) { return {kErrorDomain, kExitAnalysis, message}; }
StudioError stoppedError() { return cleanupError("voice cleanup stopped"); }

// Level of consecutive 10 ms frames of a stream handed over in pieces.
class LevelMeter {
public:
    template <typename Sample>
    void add(const Sample* samples, int count, double scale)
    {
        for (int i = 0; i < count; ++i) {
            const double value = static_cast<double>(samples[i]) * scale;
            power_ += value * value;
            if (++filled_ == kMeterFrameSamples) {
                levels_.push_back(powerToDb(power_ / kMeterFrameSamples));
                power_ = 0.0;
                filled_ = 0;
            }
        }
    }
    const std::vector<float>& levels() const { return levels_; }

private:
    std::vector<float> levels_;
    double power_ = 0.0;
    std::size_t filled_ = 0;
};

// What one pass through the filters does: measure the recording; denoise it at the working
// level into the scratch file; or write the track from the scratch with a gain and, where peaks
// would pass the ceiling, a limiter.
enum class PassKind { Measure, Denoise, Write };
struct PassSettings {
    PassKind kind = PassKind::Measure;
    std::optional<EpisodePlacement> placement;
    double inputGainDb = 0.0;        // to the working level, before cleanup
    double noiseFloorDb = -50.0;     // the denoiser's noise floor setting, dBFS
    LoudnessCorrection afterCleanup; // the rest of the way to the target
};

struct CleanupGraph {
    FilterGraphPtr graph;
    std::vector<AVFilterContext*> sources; // one per audio stream
    AVFilterContext* denoisedSink = nullptr; // the denoised voice at the working level, float
    AVFilterContext* cleanSink = nullptr;  // the written track, 16-bit
    AVFilterContext* meterSink = nullptr;  // the cleaned voice through the loudness meter
    AVFilterContext* rawSink = nullptr;    // the mix before cleanup through the loudness meter
};

std::string decibels(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3fdB", value);
    return text;
}

// Filters that put a 48 kHz mono stream of another file on the episode's clock. The drift is a
// change of rate: resampled to R and read as S, a second lasts R / S = 1 + drift; S is picked so
// that R is a whole number very near S * (1 + drift).
std::string placementFilters(const EpisodePlacement& placement)
{
    std::string text;
    const double stretch = placement.clock.rate();
    if (std::abs(stretch - 1.0) > 1e-9) {
        long long bestS = kCleanRate;
        double bestError = 1.0;
        for (long long rate = 40000; rate <= 96000; ++rate) {
            const double error = std::abs(std::llround(rate * stretch) - rate * stretch) / static_cast<double>(rate);
            if (error < bestError) {
                bestError = error;
                bestS = rate;
            }
        }
        text += ",aresample=" + std::to_string(std::llround(bestS * stretch)) + ",asetrate=" + std::to_string(bestS) +
                ",aresample=" + std::to_string(kCleanRate);
    }
    const long long shift = std::llround(placement.clock.offsetSeconds * kCleanRate);
    if (shift > 0) text += ",adelay=delays=" + std::to_string(shift) + "S:all=1";
    if (shift < 0) text += ",atrim=start_sample=" + std::to_string(-shift) + ",asetpts=PTS-STARTPTS";
    const long long total = std::max(1LL, std::llround(placement.episodeSeconds * kCleanRate));
    return text + ",apad=whole_len=" + std::to_string(total) + ",atrim=end_sample=" + std::to_string(total);
}

// Rumble below 80 Hz carries no voice; the denoiser follows the room's noise as it changes.
std::string denoiseFilters(const PassSettings& pass)
{
    char denoise[120];
    std::snprintf(denoise, sizeof denoise, ",highpass=f=80,afftdn=nr=%.0f:nf=%.1f:tn=1", kMaxNoiseReductionDb,
                  std::clamp(pass.noiseFloorDb, -80.0, -20.0));
    std::string text = ",volume=" + decibels(pass.inputGainDb) + denoise;
    // The denoiser hands its output back half an analysis window (25 ms) late; taken back here so
    // the track stays on the recording's clock, and padded at the end to keep its length. Each
    // sample keeps its time, so a sound that starts after the recording still starts where it did.
    const std::string delay = std::to_string(kDenoiserDelaySamples);
    return text + ",atrim=start_sample=" + delay + ",asetpts=PTS-" + delay + "/SR/TB,apad=pad_len=" + delay;
}

std::string graphDescription(std::size_t inputs, const PassSettings& pass)
{
    std::string text;
    const std::string toMono = "aformat=sample_fmts=fltp:sample_rates=48000:channel_layouts=mono";
    if (inputs == 1) {
        text = "[in0]" + toMono;
    } else {
        for (std::size_t i = 0; i < inputs; ++i)
            text += "[in" + std::to_string(i) + "]" + toMono + "[m" + std::to_string(i) + "];";
        for (std::size_t i = 0; i < inputs; ++i) text += "[m" + std::to_string(i) + "]";
        text += "amix=inputs=" + std::to_string(inputs) + ":normalize=0:duration=longest";
    }
    const std::string meter = kLoudnessMeterFilter;
    if (pass.kind == PassKind::Measure) return text + "," + meter + "[raw]";
    if (pass.kind == PassKind::Denoise)
        return text + denoiseFilters(pass) + ",aformat=sample_fmts=flt[denoised]";
    if (const std::string loudness = loudnessFilterText(pass.afterCleanup, kCleanRate); !loudness.empty())
        text += "," + loudness;
    // Dither keeps the quietest passages from rounding to runs of exact zeros.
    text += ",aresample=48000:osf=s16:dither_method=triangular,aformat=sample_fmts=s16:channel_layouts=mono,";
    // The figures are the file's own; only the written track is moved onto the episode's clock.
    if (pass.placement)
        return text + "asplit=2[placing][m];[placing]" + placementFilters(*pass.placement).substr(1) +
               ",aformat=sample_fmts=s16:channel_layouts=mono[clean];[m]" + meter + "[meter]";
    return text + "asplit=2[clean][m];[m]" + meter + "[meter]";
}

// What the filters are told of each audio stream they are fed.
std::vector<std::string> decodedSourceArgs(const MediaInput& input)
{
    std::vector<std::string> args;
    for (const auto& stream : input.audio) {
        const AVCodecContext& codec = *stream.codec;
        AVChannelLayout layout{};
        av_channel_layout_copy(&layout, &codec.ch_layout);
        normaliseLayout(layout);
        char layoutText[128] = {};
        av_channel_layout_describe(&layout, layoutText, sizeof layoutText);
        av_channel_layout_uninit(&layout);
        const char* formatName = av_get_sample_fmt_name(codec.sample_fmt);
        args.push_back("time_base=" + std::to_string(stream.timeBase.num) + "/" + std::to_string(stream.timeBase.den) +
                       ":sample_rate=" + std::to_string(codec.sample_rate) +
                       ":sample_fmt=" + (formatName ? formatName : "fltp") + ":channel_layout=" + layoutText);
    }
    return args;
}

const std::string kScratchSourceArgs = "time_base=1/" + std::to_string(kCleanRate) +
                                       ":sample_rate=" + std::to_string(kCleanRate) + ":sample_fmt=flt:channel_layout=mono";

Result<CleanupGraph> buildGraph(const std::vector<std::string>& sourceArgs, const PassSettings& pass)
{
    CleanupGraph result;
    result.graph.reset(avfilter_graph_alloc());
    if (!result.graph) return cleanupError("out of memory building the cleanup filters");
    // The machine is shared with the other stages; one filter thread is plenty at these speeds.
    result.graph->nb_threads = 1;

    FilterInOutPtr sourcesList;
    AVFilterInOut* lastSource = nullptr;
    for (std::size_t i = 0; i < sourceArgs.size(); ++i) {
        AVFilterContext* source = nullptr;
        const std::string name = "in" + std::to_string(i);
        const int status = avfilter_graph_create_filter(&source, avfilter_get_by_name("abuffer"), name.c_str(),
                                                        sourceArgs[i].c_str(), nullptr, result.graph.get());
        if (status < 0) return cleanupError("cannot feed audio stream to the cleanup filters: " + ffmpegErrorText(status));
        result.sources.push_back(source);

        AVFilterInOut* entry = avfilter_inout_alloc();
        if (!entry) return cleanupError("out of memory building the cleanup filters");
        entry->name = av_strdup(name.c_str());
        entry->filter_ctx = source;
        if (lastSource) lastSource->next = entry; else sourcesList.reset(entry);
        lastSource = entry;
    }

    std::vector<std::pair<const char*, AVFilterContext**>> sinks;
    switch (pass.kind) {
    case PassKind::Measure: sinks = {{"raw", &result.rawSink}}; break;
    case PassKind::Denoise: sinks = {{"denoised", &result.denoisedSink}}; break;
    case PassKind::Write: sinks = {{"clean", &result.cleanSink}, {"meter", &result.meterSink}}; break;
    }
    FilterInOutPtr sinksList;
    AVFilterInOut* lastSink = nullptr;
    for (const auto& [name, slot] : sinks) {
        AVFilterContext* sink = nullptr;
        const int status = avfilter_graph_create_filter(&sink, avfilter_get_by_name("abuffersink"), name, nullptr,
                                                        nullptr, result.graph.get());
        if (status < 0) return cleanupError("cannot build the cleanup filters: " + ffmpegErrorText(status));
        *slot = sink;
        AVFilterInOut* entry = avfilter_inout_alloc();
        if (!entry) return cleanupError("out of memory building the cleanup filters");
        entry->name = av_strdup(name);
        entry->filter_ctx = sink;
        if (lastSink) lastSink->next = entry; else sinksList.reset(entry);
        lastSink = entry;
    }

    // Parsing consumes the lists and hands back what it left unlinked, which is ours to free.
    AVFilterInOut* openInputs = sinksList.release();
    AVFilterInOut* openOutputs = sourcesList.release();
    int status = avfilter_graph_parse_ptr(result.graph.get(), graphDescription(sourceArgs.size(), pass).c_str(),
                                         &openInputs, &openOutputs, nullptr);
    const FilterInOutPtr leftInputs(openInputs);
    const FilterInOutPtr leftOutputs(openOutputs);
    if (status >= 0) status = avfilter_graph_config(result.graph.get(), nullptr);
    if (status < 0) return cleanupError("cannot build the cleanup filters: " + ffmpegErrorText(status));
    return result;
}

// Where the denoised voice starts on the recording's clock, so the writes from the scratch file
// see the timestamps the recording gave it.
struct DenoisedStart {
    std::int64_t firstSample = AV_NOPTS_VALUE; // on the 48 kHz clock
    std::int64_t recordingStart = 0;           // the container's start, in AV_TIME_BASE
};

// One pass through the filters, fed either by decoding the recording or from the scratch file of
// the denoised voice, collecting what comes out (the scratch, the written track and its levels,
// the loudness before and after).
class Cleaner {
public:
    Cleaner(CleanupGraph graph, std::optional<WavWriter> writer, DenoisedScratch* scratch, Progress& progress,
            std::stop_token stop)
        : graph_(std::move(graph)), writer_(std::move(writer)), scratch_(scratch), progress_(progress),
          stop_(std::move(stop)) {}

    Status decode(MediaInput& input);
    Status replay(const DenoisedStart& start);
    const LevelMeter& rawLevels() const { return rawMeter_; }
    const LevelMeter& cleanLevels() const { return cleanMeter_; }
    LoudnessMeasurement rawLoudness() const { return rawLoudness_.result(); }
    LoudnessMeasurement cleanLoudness() const { return cleanLoudness_.result(); }
    DenoisedStart denoisedStart() const { return {denoisedFirstSample_, recordingStart_}; }

private:
    Status drainSinks();
    Status drain(AVFilterContext* sink, const std::function<Status(const AVFrame&)>& take);
    Status feed(std::size_t streamIndex, AVFrame* frame);
    Status writeLeadingSilence(const AVFrame& first);
    Status finish() { return writer_ ? writer_->finish() : Status{Done{}}; }

    CleanupGraph graph_;
    std::optional<WavWriter> writer_;
    DenoisedScratch* scratch_ = nullptr;
    Progress& progress_;
    std::stop_token stop_;
    FramePtr filtered_{av_frame_alloc()};
    LevelMeter rawMeter_;
    LevelMeter cleanMeter_;
    LoudnessMeter rawLoudness_;
    LoudnessMeter cleanLoudness_;
    std::int64_t recordingStart_ = 0;
    std::int64_t denoisedFirstSample_ = AV_NOPTS_VALUE;
    bool wroteSound_ = false;
};

// The clean track's time zero is the recording's: when the sound starts after the recording does
// (a camera or screen recorder's late sound stream), silence fills the track up to it, so the track
// plays and exports in step with the picture.
Status Cleaner::writeLeadingSilence(const AVFrame& first)
{
    if (first.pts == AV_NOPTS_VALUE) return Done{};
    const double lead = av_q2d(av_buffersink_get_time_base(graph_.cleanSink)) * static_cast<double>(first.pts) -
                        static_cast<double>(recordingStart_) / AV_TIME_BASE;
    const auto samples = static_cast<std::size_t>(std::max<long long>(0, std::llround(lead * kCleanRate)));
    const std::vector<std::int16_t> silence(samples, 0);
    return samples == 0 ? Status{Done{}} : writer_->write(silence.data(), silence.size());
}

Status Cleaner::drain(AVFilterContext* sink, const std::function<Status(const AVFrame&)>& take)
{
    if (!sink) return Done{};
    while (true) {
        const int status = av_buffersink_get_frame(sink, filtered_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return Done{};
        if (status < 0) return cleanupError("voice cleanup failed: " + ffmpegErrorText(status));
        const Status taken = take(*filtered_);
        av_frame_unref(filtered_.get());
        if (!taken) return taken;
    }
}

Status Cleaner::drainSinks()
{
    const Status denoised = drain(graph_.denoisedSink, [&](const AVFrame& frame) {
        if (denoisedFirstSample_ == AV_NOPTS_VALUE && frame.pts != AV_NOPTS_VALUE)
            denoisedFirstSample_ = av_rescale_q(frame.pts, av_buffersink_get_time_base(graph_.denoisedSink), {1, kCleanRate});
        return scratch_->append(reinterpret_cast<const float*>(frame.data[0]), static_cast<std::size_t>(frame.nb_samples));
    });
    if (!denoised) return denoised;
    const Status written = drain(graph_.cleanSink, [&](const AVFrame& frame) {
        if (!wroteSound_) {
            wroteSound_ = true;
            if (const Status padded = writeLeadingSilence(frame); !padded) return padded;
        }
        const auto* samples = reinterpret_cast<const std::int16_t*>(frame.data[0]);
        cleanMeter_.add(samples, frame.nb_samples, 1.0 / 32768.0);
        return writer_->write(samples, static_cast<std::size_t>(frame.nb_samples));
    });
    if (!written) return written;
    const Status metered = drain(graph_.meterSink, [&](const AVFrame& frame) {
        cleanLoudness_.observe(frame);
        return Status{Done{}};
    });
    if (!metered) return metered;
    return drain(graph_.rawSink, [&](const AVFrame& frame) {
        rawLoudness_.observe(frame);
        rawMeter_.add(reinterpret_cast<const double*>(frame.data[0]), frame.nb_samples, 1.0);
        return Status{Done{}};
    });
}

Status Cleaner::feed(std::size_t streamIndex, AVFrame* frame)
{
    const int status = av_buffersrc_add_frame_flags(graph_.sources[streamIndex], frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (status < 0) return cleanupError("voice cleanup failed: " + ffmpegErrorText(status));
    return drainSinks();
}

Status Cleaner::decode(MediaInput& input)
{
    recordingStart_ = input.format->start_time == AV_NOPTS_VALUE ? 0 : input.format->start_time;
    FramePtr frame(av_frame_alloc());
    if (!frame || !filtered_) return cleanupError("out of memory in voice cleanup");
    const Status read = readAudioPackets(input, progress_, [&](std::size_t index, const AVPacket* packet) {
        // Checked between packets: a failed analysis need not wait for the whole track.
        if (stop_.stop_requested()) return Status{stoppedError()};
        const Status decoded = decodePacket(*input.audio[index].codec, packet, *frame, [&](AVFrame& decodedFrame) {
            decodedFrame.pts = decodedFrame.best_effort_timestamp;
            return feed(index, &decodedFrame);
        });
        if (!decoded || packet) return decoded;
        return feed(index, nullptr); // end of this stream
    });
    if (!read) return read;
    return finish();
}

Status Cleaner::replay(const DenoisedStart& start)
{
    constexpr std::size_t kBlockSamples = 4096;
    recordingStart_ = start.recordingStart;
    FramePtr frame(av_frame_alloc());
    if (!frame || !filtered_) return cleanupError("out of memory in voice cleanup");
    // Without a first timestamp the sound had none to keep: it is fed from zero and no silence leads it.
    const bool timed = start.firstSample != AV_NOPTS_VALUE;
    std::int64_t fed = 0;
    const double total = static_cast<double>(std::max<std::size_t>(1, scratch_->size()));
    const Status read = scratch_->readAll(kBlockSamples, [&](const float* samples, std::size_t count) {
        if (stop_.stop_requested()) return Status{stoppedError()};
        av_frame_unref(frame.get());
        frame->format = AV_SAMPLE_FMT_FLT;
        frame->sample_rate = kCleanRate;
        av_channel_layout_default(&frame->ch_layout, 1);
        frame->nb_samples = static_cast<int>(count);
        if (av_frame_get_buffer(frame.get(), 0) < 0) return Status{cleanupError("out of memory in voice cleanup")};
        std::memcpy(frame->data[0], samples, count * sizeof(float));
        frame->pts = timed ? start.firstSample + fed : AV_NOPTS_VALUE;
        fed += static_cast<std::int64_t>(count);
        progress_.update(static_cast<double>(fed) / total);
        return feed(0, frame.get());
    });
    if (!read) return read;
    if (const Status ended = feed(0, nullptr); !ended) return ended;
    return finish();
}

Result<std::unique_ptr<Cleaner>> decodePass(const std::string& videoPath, const PassSettings& pass,
                                            DenoisedScratch* scratch, Progress& progress, const std::stop_token& stop)
{
    if (stop.stop_requested()) return stoppedError();
    auto input = openMediaInput(videoPath);
    if (!input) return input.error();
    auto graph = buildGraph(decodedSourceArgs(input.value()), pass);
    if (!graph) return graph.error();
    auto cleaner = std::make_unique<Cleaner>(std::move(graph.value()), std::nullopt, scratch, progress, stop);
    if (const Status done = cleaner->decode(input.value()); !done) return done.error();
    return cleaner;
}

Result<std::unique_ptr<Cleaner>> writePass(DenoisedScratch& scratch, const DenoisedStart& start, const std::string& wavPath,
                                           const PassSettings& pass, Progress& progress, const std::stop_token& stop)
{
    if (stop.stop_requested()) return stoppedError();
    auto graph = buildGraph({kScratchSourceArgs}, pass);
    if (!graph) return graph.error();
    auto created = WavWriter::create(wavPath, kCleanRate);
    if (!created) return created.error();
    auto cleaner = std::make_unique<Cleaner>(std::move(graph.value()), std::move(created.value()), &scratch, progress, stop);
    if (const Status done = cleaner->replay(start); !done) return done.error();
    return cleaner;
}

} // namespace

Result<CleanupResult> cleanVoice(const std::string& videoPath, const std::string& wavPath, Progress& progress,
                                 std::stop_token stop, const std::optional<EpisodePlacement>& placement)
{
    // First pass: how loud the source is and where its room noise lies.
    auto measured = decodePass(videoPath, PassSettings{}, nullptr, progress, stop);
    if (!measured) return measured.error();
    const LoudnessMeasurement source = (*measured)->rawLoudness();
    const LevelSummary before = summarizeLevels((*measured)->rawLevels().levels());

    CleanupResult result;
    result.sourceLufs = source.integratedLufs;
    // Then denoise once, at the working level, into a scratch file the writes start from.
    PassSettings denoising;
    denoising.kind = PassKind::Denoise;
    denoising.inputGainDb = isNearSilence(source) ? 0.0 : kWorkingLufs - source.integratedLufs;
    denoising.noiseFloorDb = before.noiseFloorDb + denoising.inputGainDb + kDenoiseOverFloorDb;
    auto scratch = DenoisedScratch::create(wavPath);
    if (!scratch) return scratch.error();
    auto denoised = decodePass(videoPath, denoising, &scratch.value(), progress, stop);
    if (!denoised) return denoised.error();
    const DenoisedStart start = (*denoised)->denoisedStart();

    PassSettings pass;
    pass.kind = PassKind::Write;
    pass.placement = placement;
    pass.inputGainDb = denoising.inputGainDb;
    // A correction's gain is the whole way from the source; the working level took the first part.
    const auto write = [&](const LoudnessCorrection& correction) {
        pass.afterCleanup = correction;
        pass.afterCleanup.gainDb -= pass.inputGainDb;
        return writePass(scratch.value(), start, wavPath, pass, progress, stop);
    };
    // Then write, measuring what was written: the denoiser and the limiter cost a little
    // loudness, which a further write gives back. Each write replaces the one before, so when an
    // earlier one came nearer the target it is written once more. On speech at this target a
    // decibel of gain under the limiter brings about half a decibel of loudness (0.43 to 0.58
    // between the writes of five tuning episodes and of an hour-long one), so the second write
    // starts from that rather than a decibel for a decibel, and mostly lands.
    LoudnessTries tries(kPodcastLoudness, planLoudnessCorrection(kPodcastLoudness, source), kSpeechLimitedLoudnessPerDb);
    std::unique_ptr<Cleaner> written;
    bool lastIsNearest = false;
    while (const auto correction = tries.next()) {
        auto run = write(*correction);
        if (!run) return run.error();
        written = std::move(run.value());
        lastIsNearest = tries.record(written->cleanLoudness());
    }
    const LoudnessCorrection kept = tries.best()->correction;
    if (!lastIsNearest) {
        auto run = write(kept);
        if (!run) return run.error();
        written = std::move(run.value());
    }

    const LevelSummary after = summarizeLevels(written->cleanLevels().levels());
    result.cleanWavPath = wavPath;
    result.snrGainDb = after.snrDb() - before.snrDb();
    result.noiseFloorAfterDb = after.noiseFloorDb;
    result.loudnessLufs = written->cleanLoudness().integratedLufs;
    result.truePeakDb = written->cleanLoudness().truePeakDbtp;
    result.gainDb = kept.gainDb;
    return result;
}

} // namespace orvane::tessaly
