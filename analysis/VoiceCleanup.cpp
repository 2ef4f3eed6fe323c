/*
 * Opens the video and builds one FFmpeg filter graph. The graph mixes all audio streams to 48 kHz
 * mono and splits the mix into a cleaned 16-bit branch (high-pass plus denoiser) and a raw float
 * branch. Cleaner owns the input, graph and WAV writer. Each decoded frame is pushed into its
 * stream's source and both sinks are drained at once: clean samples go to the WAV, and both
 * branches feed 10 ms level meters. Afterwards cleanVoice compares the two level summaries to
 * report the SNR gain and the cleaned noise floor. The graph is built from the opened input
 * because each source copies its stream's time base, rate, format and layout.
 */
#include "VoiceCleanup.h"

#include "ExitCodes.h"
#include "Levels.h"
#include "MediaInput.h"
#include "WavWriter.h"

#include <cmath>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace orvane::tessaly {

namespace {

// The graph description hard-codes 48000 as well, so the two must change together.
constexpr int kCleanRate = 48000;
// 480 samples per meter frame.
constexpr std::size_t kMeterFrameSamples = kCleanRate / 100; // 10 ms
// Rumble below 80 Hz carries no voice; the denoiser follows the room's noise print and the
// residual it leaves as they change.
constexpr const char* kVoiceChain = "highpass=f=80,afftdn=nr=30:nf=-45:tn=1:tr=1";

// Every cleanup failure carries the analysis exit code.
StudioError cleanupError(const std::string& message) { return {kErrorDomain, kExitAnalysis, message}; }

// Level of consecutive 10 ms frames of a stream handed over in pieces.
class LevelMeter {
public:
    template <typename Sample>
    void add(const Sample* samples, int count, double scale)
    {
        for (int i = 0; i < count; ++i) {
            const double value = static_cast<double>(samples[i]) * scale;
            power_ += value * value;
            // A partly filled frame carries over to the next call, so frames may straddle the
            // pieces handed in. A final partial frame is never emitted.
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

// The filter contexts are owned by `graph` and stay valid only as long as it lives.
struct CleanupGraph {
    FilterGraphPtr graph;
    std::vector<AVFilterContext*> sources; // one per audio stream
    AVFilterContext* cleanSink = nullptr;
    AVFilterContext* rawSink = nullptr;
};

// For two inputs this gives
// "[in0]…[m0];[in1]…[m1];[m0][m1]amix=…,asplit=2[pre][post];[post]…[clean];[pre]aformat=sample_fmts=flt[raw]".
// The labels in0…, clean and raw must match the names buildGraph gives its source and sink
// entries.
std::string graphDescription(std::size_t inputs)
{
    std::string text;
    const std::string toMono = "aformat=sample_fmts=fltp:sample_rates=48000:channel_layouts=mono";
    if (inputs == 1) {
        text = "[in0]" + toMono;
    } else {
        for (std::size_t i = 0; i < inputs; ++i)
            text += "[in" + std::to_string(i) + "]" + toMono + "[m" + std::to_string(i) + "];";
        for (std::size_t i = 0; i < inputs; ++i) text += "[m" + std::to_string(i) + "]";
        // normalize=0 sums the streams without scaling them down, and duration=longest runs until
        // the last stream ends.
        text += "amix=inputs=" + std::to_string(inputs) + ":normalize=0:duration=longest";
    }
    text += ",asplit=2[pre][post];";
    text += "[post]" + std::string(kVoiceChain) + ",aformat=sample_fmts=s16:sample_rates=48000:channel_layouts=mono[clean];";
    // Packed float lets drainSinks read data[0] as one contiguous run of mono samples.
    text += "[pre]aformat=sample_fmts=flt[raw]";
    return text;
}

Result<CleanupGraph> buildGraph(MediaInput& input)
{
    CleanupGraph result;
    result.graph.reset(avfilter_graph_alloc());
    if (!result.graph) return cleanupError("out of memory building the cleanup filters");
    // The machine is shared with the other stages; one filter thread is plenty at these speeds.
    result.graph->nb_threads = 1;

    FilterInOutPtr sourcesList;
    AVFilterInOut* lastSource = nullptr;
    for (std::size_t i = 0; i < input.audio.size(); ++i) {
        const AVCodecContext& codec = *input.audio[i].codec;
        AVChannelLayout layout{};
        av_channel_layout_copy(&layout, &codec.ch_layout);
        normaliseLayout(layout);
        char layoutText[128] = {};
        // The described layout text becomes abuffer's channel_layout argument.
        av_channel_layout_describe(&layout, layoutText, sizeof layoutText);
        av_channel_layout_uninit(&layout);
        const AVRational timeBase = input.audio[i].timeBase;
        const char* formatName = av_get_sample_fmt_name(codec.sample_fmt);
        // An example argument string is
        // "time_base=1/48000:sample_rate=48000:sample_fmt=fltp:channel_layout=stereo".
        const std::string args = "time_base=" + std::to_string(timeBase.num) + "/" + std::to_string(timeBase.den) +
            ":sample_rate=" + std::to_string(codec.sample_rate) + ":sample_fmt=" + (formatName ? formatName : "fltp") +
            ":channel_layout=" + layoutText;
        AVFilterContext* source = nullptr;
        const std::string name = "in" + std::to_string(i);
        const int status = avfilter_graph_create_filter(&source, avfilter_get_by_name("abuffer"), name.c_str(),
                                                        args.c_str(), nullptr, result.graph.get());
        if (status < 0) return cleanupError("cannot feed audio stream to the cleanup filters: " + ffmpegErrorText(status));
        result.sources.push_back(source);

        AVFilterInOut* entry = avfilter_inout_alloc();
        if (!entry) return cleanupError("out of memory building the cleanup filters");
        entry->name = av_strdup(name.c_str());
        entry->filter_ctx = source;
        // Entries are chained in stream order, and the whole list is owned through its head in
        // sourcesList.
        if (lastSource) lastSource->next = entry; else sourcesList.reset(entry);
        lastSource = entry;
    }

    FilterInOutPtr sinksList;
    AVFilterInOut* lastSink = nullptr;
    for (const char* name : {"clean", "raw"}) {
        AVFilterContext* sink = nullptr;
        const int status = avfilter_graph_create_filter(&sink, avfilter_get_by_name("abuffersink"), name, nullptr,
                                                        nullptr, result.graph.get());
        if (status < 0) return cleanupError("cannot build the cleanup filters: " + ffmpegErrorText(status));
        (std::string(name) == "clean" ? result.cleanSink : result.rawSink) = sink;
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
    int status = avfilter_graph_parse_ptr(result.graph.get(), graphDescription(input.audio.size()).c_str(),
                                         &openInputs, &openOutputs, nullptr);
    const FilterInOutPtr leftInputs(openInputs);
    const FilterInOutPtr leftOutputs(openOutputs);
    // Configuration runs only after a successful parse, and one error path reports a failure of
    // either step.
    if (status >= 0) status = avfilter_graph_config(result.graph.get(), nullptr);
    if (status < 0) return cleanupError("cannot build the cleanup filters: " + ffmpegErrorText(status));
    return result;
}

class Cleaner {
public:
    Cleaner(MediaInput input, CleanupGraph graph, WavWriter writer, Progress& progress)
        : input_(std::move(input)), graph_(std::move(graph)), writer_(std::move(writer)), progress_(progress) {}

    Status run();
    const LevelMeter& rawLevels() const { return rawMeter_; }
    const LevelMeter& cleanLevels() const { return cleanMeter_; }

private:
    Status drainSinks();
    Status feed(std::size_t streamIndex, AVFrame* frame);

    MediaInput input_;
    CleanupGraph graph_;
    WavWriter writer_;
    Progress& progress_;
    // Reused for every frame pulled from either sink, and unreferenced after each one.
    FramePtr filtered_{av_frame_alloc()};
    LevelMeter rawMeter_;
    LevelMeter cleanMeter_;
};

Status Cleaner::drainSinks()
{
    while (true) {
        const int status = av_buffersink_get_frame(graph_.cleanSink, filtered_.get());
        // EAGAIN means the branch needs more input and EOF means it is flushed. Both simply end
        // the loop.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) break;
        if (status < 0) return cleanupError("voice cleanup failed: " + ffmpegErrorText(status));
        // The clean branch is s16 mono, so data[0] holds the packed samples.
        const auto* samples = reinterpret_cast<const std::int16_t*>(filtered_->data[0]);
        cleanMeter_.add(samples, filtered_->nb_samples, 1.0 / 32768.0);
        const Status written = writer_.write(samples, static_cast<std::size_t>(filtered_->nb_samples));
        // The frame is unreferenced before the write result is checked, so it is released even
        // when writing fails.
        av_frame_unref(filtered_.get());
        if (!written) return written;
    }
    while (true) {
        const int status = av_buffersink_get_frame(graph_.rawSink, filtered_.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) break;
        if (status < 0) return cleanupError("voice cleanup failed: " + ffmpegErrorText(status));
        rawMeter_.add(reinterpret_cast<const float*>(filtered_->data[0]), filtered_->nb_samples, 1.0);
        av_frame_unref(filtered_.get());
    }
    return Done{};
}

Status Cleaner::feed(std::size_t streamIndex, AVFrame* frame)
{
    // The source is stamped with the decoder's best-effort timestamp. A null frame passes through
    // unchanged.
    if (frame) frame->pts = frame->best_effort_timestamp;
    // KEEP_REF leaves the decoded frame intact for decodePacket to reuse. A null frame tells this
    // stream's source that its input has ended.
    const int status = av_buffersrc_add_frame_flags(graph_.sources[streamIndex], frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (status < 0) return cleanupError("voice cleanup failed: " + ffmpegErrorText(status));
    // Draining after every push keeps filtered frames from piling up in the sinks.
    return drainSinks();
}

Status Cleaner::run()
{
    FramePtr frame(av_frame_alloc());
    // filtered_ is allocated in its member initialiser, so a failed allocation is caught here.
    if (!frame || !filtered_) return cleanupError("out of memory in voice cleanup");
    const Status read = readAudioPackets(input_, progress_, [&](std::size_t index, const AVPacket* packet) {
        const Status decoded = decodePacket(*input_.audio[index].codec, packet, *frame,
                                            [&](AVFrame& decodedFrame) { return feed(index, &decodedFrame); });
        // A null packet means this stream is being flushed. Once its decoder is drained, the
        // source is closed with a null frame.
        if (!decoded || packet) return decoded;
        return feed(index, nullptr); // end of this stream
    });
    if (!read) return read;
    // The WAV is finished only after every stream has been fed and closed.
    return writer_.finish();
}

} // namespace

Result<CleanupResult> cleanVoice(const std::string& videoPath, const std::string& wavPath, Progress& progress)
{
    auto input = openMediaInput(videoPath);
    if (!input) return input.error();
    auto graph = buildGraph(input.value());
    if (!graph) return graph.error();
    auto writer = WavWriter::create(wavPath, kCleanRate);
    if (!writer) return writer.error();

    // The input, graph and writer are moved into the Cleaner, which keeps them for the whole run.
    Cleaner cleaner(std::move(input.value()), std::move(graph.value()), std::move(writer.value()), progress);
    if (const Status done = cleaner.run(); !done) return done.error();

    const LevelSummary before = summarizeLevels(cleaner.rawLevels().levels());
    const LevelSummary after = summarizeLevels(cleaner.cleanLevels().levels());
    CleanupResult result;
    result.cleanWavPath = wavPath;
    // Gain is the clean branch's SNR minus the raw branch's. For example, 12 dB before and 25 dB
    // after gives +13.
    result.snrGainDb = after.snrDb() - before.snrDb();
    result.noiseFloorAfterDb = after.noiseFloorDb;
    return result;
}

} // namespace orvane::tessaly
