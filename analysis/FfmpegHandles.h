/*
 * Gives each FFmpeg object a Handle type whose deleter is the matching FFmpeg free function, and
 * turns FFmpeg error codes into readable text.
 */
#pragma once

#include "Handle.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace orvane::tessaly {

// The FFmpeg free functions take a pointer to the pointer; these adapters take the pointer.
inline void closeInput(AVFormatContext* context) { avformat_close_input(&context); }
inline void freeCodecContext(AVCodecContext* context) { avcodec_free_context(&context); }
inline void freeFrame(AVFrame* frame) { av_frame_free(&frame); }
inline void freePacket(AVPacket* packet) { av_packet_free(&packet); }
inline void freeResampler(SwrContext* context) { swr_free(&context); }
inline void freeFilterGraph(AVFilterGraph* graph) { avfilter_graph_free(&graph); }

using InputHandle = Handle<AVFormatContext, closeInput>;
using CodecHandle = Handle<AVCodecContext, freeCodecContext>;
using FrameHandle = Handle<AVFrame, freeFrame>;
using PacketHandle = Handle<AVPacket, freePacket>;
using ResamplerHandle = Handle<SwrContext, freeResampler>;
using FilterGraphHandle = Handle<AVFilterGraph, freeFilterGraph>;

// FFmpeg's own sentence for an error code.
inline std::string ffmpegErrorText(int code)
{
    // The size is FFmpeg's own bound for error strings. Zero-filling keeps the buffer terminated
    // whatever av_strerror writes.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    // The text is copied into the returned std::string before the local buffer goes out of scope.
    return text;
}

} // namespace orvane::tessaly
