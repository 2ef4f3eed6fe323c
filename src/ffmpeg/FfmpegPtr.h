#pragma once

#include "Handle.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace orvane {

// The owners of every FFmpeg object the studio and the analysis tool make. The free functions that
// take a pointer-to-pointer are adapted once here and nowhere else.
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
inline void resampler(SwrContext* s) { swr_free(&s); }
inline void scaler(SwsContext* s) { sws_freeContext(s); }
} // namespace ffmpeg_release

using FramePtr = Handle<AVFrame, ffmpeg_release::frame>;
using PacketPtr = Handle<AVPacket, ffmpeg_release::packet>;
using CodecContextPtr = Handle<AVCodecContext, ffmpeg_release::codecContext>;
using CodecParametersPtr = Handle<AVCodecParameters, ffmpeg_release::codecParameters>;
using FilterGraphPtr = Handle<AVFilterGraph, ffmpeg_release::filterGraph>;
using FilterInOutPtr = Handle<AVFilterInOut, ffmpeg_release::filterInOut>;
using InputFormatPtr = Handle<AVFormatContext, ffmpeg_release::inputFormat>;
using OutputFormatPtr = Handle<AVFormatContext, ffmpeg_release::outputFormat>;
using ResamplerPtr = Handle<SwrContext, ffmpeg_release::resampler>;
using ScalerPtr = Handle<SwsContext, ffmpeg_release::scaler>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

} // namespace orvane
