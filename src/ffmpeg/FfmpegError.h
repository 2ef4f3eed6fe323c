#pragma once

#include "StudioError.h"

#include <string>
#include <string_view>

namespace orvane {

// The exporters' own failures carry this domain with codes 1 to 6.
inline constexpr std::string_view kExportErrorDomain = "Tessaly";
// FFmpeg's failures keep FFmpeg's code and text, prefixed with what was being done.
inline constexpr std::string_view kFfmpegErrorDomain = "FFmpeg";

StudioError exportError(int code, std::string message);
// "<doing>: <FFmpeg's own description>", for example "Opening the source clip.mov: No such file or directory".
StudioError ffmpegError(int averror, std::string_view doing);

} // namespace orvane
