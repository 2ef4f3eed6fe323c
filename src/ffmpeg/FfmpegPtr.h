#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace orvane {

// One owner for every FFmpeg object: a unique_ptr whose deleter is the library's own free function.
// The free functions that take a pointer-to-pointer are adapted once here and nowhere else.
template <typename T, void (*release)(T*)>
struct FfmpegDeleter {
    void operator()(T* object) const
    {
        if (object != nullptr) {
            release(object);
        }
    }
};

template <typename T, void (*release)(T*)>
using FfmpegPtr = std::unique_ptr<T, FfmpegDeleter<T, release>>;

namespace ffmpeg_release {
inline void frame(AVFrame* f) { av_frame_free(&f); }
inline void packet(AVPacket* p) { av_packet_free(&p); }
inline void codecContext(AVCodecContext* c) { avcodec_free_context(&c); }
inline void codecParameters(AVCodecParameters* p) { avcodec_parameters_free(&p); }
inline void filterGraph(AVFilterGraph* g) { avfilter_graph_free(&g); }
inline void filterInOut(AVFilterInOut* io) { avfilter_inout_free(&io); }
inline void inputFormat(AVFormatContext* f) { avformat_close_input(&f); }
// An output context owns its I/O handle separately from the context itself.
inline void outputFormat(AVFormatContext* f)
{
    if ((f->oformat->flags & AVFMT_NOFILE) == 0) {
        avio_closep(&f->pb);
    }
    avformat_free_context(f);
}
inline void scaler(SwsContext* s) { sws_freeContext(s); }
} // namespace ffmpeg_release

using FramePtr = FfmpegPtr<AVFrame, ffmpeg_release::frame>;
using PacketPtr = FfmpegPtr<AVPacket, ffmpeg_release::packet>;
using CodecContextPtr = FfmpegPtr<AVCodecContext, ffmpeg_release::codecContext>;
using CodecParametersPtr = FfmpegPtr<AVCodecParameters, ffmpeg_release::codecParameters>;
using FilterGraphPtr = FfmpegPtr<AVFilterGraph, ffmpeg_release::filterGraph>;
using FilterInOutPtr = FfmpegPtr<AVFilterInOut, ffmpeg_release::filterInOut>;
using InputFormatPtr = FfmpegPtr<AVFormatContext, ffmpeg_release::inputFormat>;
using OutputFormatPtr = FfmpegPtr<AVFormatContext, ffmpeg_release::outputFormat>;
using ScalerPtr = FfmpegPtr<SwsContext, ffmpeg_release::scaler>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

} // namespace orvane
