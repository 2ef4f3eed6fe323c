#include "FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace orvane {

StudioError exportError(int code, std::string message)
{
    return StudioError{std::string(kExportErrorDomain), code, std::move(message)};
}

StudioError ffmpegError(int averror, std::string_view doing)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    std::string message(doing);
    message += ": ";
    message += text;
    return StudioError{std::string(kFfmpegErrorDomain), averror, std::move(message)};
}

} // namespace orvane
