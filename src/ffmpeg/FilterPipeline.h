#pragma once

#include "FfmpegPtr.h"
#include "Result.h"

#include <string>

namespace orvane {

// A configured FFmpeg filter graph with one source pad [in] and one sink pad [out]. Frames go in,
// filtered frames come out; the graph owns its filters.
class FilterPipeline {
public:
    // `sourceArgs` are the arguments of the buffer (video) or abuffer (audio) source; `what` names
    // the job in error messages.
    static Result<FilterPipeline> create(AVMediaType type, const std::string& sourceArgs,
                                         const std::string& description, const std::string& what);

    // Takes the frame's data; an empty pointer flushes the graph.
    Status push(AVFrame* frame);
    // The next filtered frame, or an empty pointer when the graph needs more input or has ended.
    Result<FramePtr> pull();

    // Sends a command to the filter named `target` (for example "crop@follow"), effective from the
    // next frame pushed.
    Status sendCommand(const std::string& target, const std::string& command, const std::string& argument);

    AVFilterContext* sink() const { return sink_; }
    AVRational outputTimeBase() const;

private:
    FilterPipeline() = default;

    FilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    std::string what_;
};

// The abuffer source's arguments for sound of this format: "time_base=...:sample_rate=...:...".
std::string audioSourceArgs(AVRational timeBase, int sampleRate, AVSampleFormat format, const AVChannelLayout& layout);

// A channel layout as FFmpeg's filters name it ("stereo", "5.1").
std::string channelLayoutText(const AVChannelLayout& layout);

} // namespace orvane
