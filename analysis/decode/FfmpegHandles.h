#pragma once

#include "FfmpegPtr.h" // the project's owners for FFmpeg objects

#include <string>

extern "C" {
#include <libswresample/swresample.h>
}

namespace orvane::tessaly {

inline void freeResampler(SwrContext* context) { swr_free(&context); }
using ResamplerPtr = FfmpegPtr<SwrContext, freeResampler>;

// FFmpeg's own sentence for an error code.
inline std::string ffmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace orvane::tessaly
