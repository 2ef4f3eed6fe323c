/*
 * Builds a libavfilter graph from a text description placed between a buffer source and a buffer
 * sink, for either video or audio. Frames are then pushed in and filtered frames pulled out.
 * create must succeed before push, pull or sendCommand are used, and every failure carries `what`
 * for context. pull returns an empty frame when the graph needs more input or has ended, so
 * callers pull until they get an empty frame.
 */
#include "FilterPipeline.h"

#include "FfmpegError.h"

#include <array>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
}

namespace orvane {
namespace {

// A one-entry in/out list for the parser. The name is duplicated with av_strdup because
// avfilter_inout_free frees it.
FilterInOutPtr namedPad(const char* name, AVFilterContext* filter)
{
    FilterInOutPtr pad(avfilter_inout_alloc());
    if (pad) {
        pad->name = av_strdup(name);
        pad->filter_ctx = filter;
        pad->pad_idx = 0;
        pad->next = nullptr;
    }
    return pad;
}

} // namespace

Result<FilterPipeline> FilterPipeline::create(AVMediaType type, const std::string& sourceArgs,
                                              const std::string& description, const std::string& what)
{
    FilterPipeline pipeline;
    pipeline.what_ = what;
    pipeline.graph_.reset(avfilter_graph_alloc());
    if (!pipeline.graph_) {
        return ffmpegError(AVERROR(ENOMEM), what);
    }
    const bool video = type == AVMEDIA_TYPE_VIDEO;
    // The media type picks the buffer filters: "buffer" and "buffersink" for video, "abuffer" and
    // "abuffersink" for audio.
    const AVFilter* source = avfilter_get_by_name(video ? "buffer" : "abuffer");
    const AVFilter* sink = avfilter_get_by_name(video ? "buffersink" : "abuffersink");
    // sourceArgs describe the frames that will be pushed, for example the string audioSourceArgs
    // builds.
    if (const int rc = avfilter_graph_create_filter(&pipeline.source_, source, "in", sourceArgs.c_str(), nullptr,
                                                    pipeline.graph_.get());
        rc < 0) {
        return ffmpegError(rc, what + " (source " + sourceArgs + ")");
    }
    if (const int rc =
            avfilter_graph_create_filter(&pipeline.sink_, sink, "out", nullptr, nullptr, pipeline.graph_.get());
        rc < 0) {
        return ffmpegError(rc, what);
    }
    // The parser's open outputs are the graph's inputs and the other way round.
    FilterInOutPtr fromSource = namedPad("in", pipeline.source_);
    FilterInOutPtr toSink = namedPad("out", pipeline.sink_);
    if (!fromSource || !toSink) {
        return ffmpegError(AVERROR(ENOMEM), what);
    }
    // The parser takes the lists and may replace them. Whatever is left is wrapped again straight
    // after, so it is freed on success and on failure alike.
    AVFilterInOut* outputs = fromSource.release();
    AVFilterInOut* inputs = toSink.release();
    const int parsed = avfilter_graph_parse_ptr(pipeline.graph_.get(), description.c_str(), &inputs, &outputs, nullptr);
    FilterInOutPtr leftInputs(inputs);
    FilterInOutPtr leftOutputs(outputs);
    if (parsed < 0) {
        return ffmpegError(parsed, what + " (" + description + ")");
    }
    // Configuring checks the links and negotiates formats, so a description that parses can still
    // fail here.
    if (const int rc = avfilter_graph_config(pipeline.graph_.get(), nullptr); rc < 0) {
        return ffmpegError(rc, what + " (" + description + ")");
    }
    return pipeline;
}

Status FilterPipeline::push(AVFrame* frame)
{
    // With flags 0, the source takes over the frame's references. A null frame marks the end of
    // input.
    if (const int rc = av_buffersrc_add_frame_flags(source_, frame, 0); rc < 0) {
        return ffmpegError(rc, what_);
    }
    return Done{};
}

Result<FramePtr> FilterPipeline::pull()
{
    FramePtr frame = makeFrame();
    if (!frame) {
        return ffmpegError(AVERROR(ENOMEM), what_);
    }
    const int rc = av_buffersink_get_frame(sink_, frame.get());
    // EAGAIN (more input needed) and EOF both come back as an empty frame rather than an error.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
        return FramePtr();
    }
    if (rc < 0) {
        return ffmpegError(rc, what_);
    }
    return frame;
}

// Changes a named filter's parameter while the graph runs; the target, command and argument are
// added to the error text.
Status FilterPipeline::sendCommand(const std::string& target, const std::string& command, const std::string& argument)
{
    if (const int rc = avfilter_graph_send_command(graph_.get(), target.c_str(), command.c_str(), argument.c_str(),
                                                   nullptr, 0, 0);
        rc < 0) {
        return ffmpegError(rc, what_ + " (" + target + " " + command + " " + argument + ")");
    }
    return Done{};
}

// The time base of the frames pull returns.
AVRational FilterPipeline::outputTimeBase() const { return av_buffersink_get_time_base(sink_); }

std::string channelLayoutText(const AVChannelLayout& layout)
{
    std::array<char, 128> text{};
    av_channel_layout_describe(&layout, text.data(), text.size());
    return text.data();
}

// Example: 1/48000, 48000, fltp and stereo give
// "time_base=1/48000:sample_rate=48000:sample_fmt=fltp:channel_layout=stereo".
std::string audioSourceArgs(AVRational timeBase, int sampleRate, AVSampleFormat format, const AVChannelLayout& layout)
{
    return "time_base=" + std::to_string(timeBase.num) + "/" + std::to_string(timeBase.den) +
           ":sample_rate=" + std::to_string(sampleRate) + ":sample_fmt=" + av_get_sample_fmt_name(format) +
           ":channel_layout=" + channelLayoutText(layout);
}

} // namespace orvane
