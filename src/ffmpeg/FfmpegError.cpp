/*
 * Turns FFmpeg error codes into FFmpeg's own text and into StudioError values tagged with the
 * FFmpeg domain.
 */
#include "FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace orvane {

std::string ffmpegErrorText(int averror)
{
    // The buffer is zero-filled and sized by FFmpeg's own limit.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return text;
}

StudioError ffmpegError(int averror, std::string_view doing)
{
    std::string message(doing);
    message += ": ";
    message += ffmpegErrorText(averror);
    return StudioError{std::string(kFfmpegErrorDomain), averror, std::move(message)};
}

} // namespace orvane
