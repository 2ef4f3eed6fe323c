#pragma once

#include "StudioError.h"

#include <string>
#include <string_view>

namespace orvane {

// FFmpeg's failures keep FFmpeg's code and text, prefixed with what was being done.
inline constexpr std::string_view kFfmpegErrorDomain = "FFmpeg";

// FFmpeg's own sentence for an error code, for example "No such file or directory".
std::string ffmpegErrorText(int averror);

// "<doing>: <FFmpeg's own description>", for example "Opening the source clip.mov: No such file or directory".
StudioError ffmpegError(int averror, std::string_view doing);

} // namespace orvane
