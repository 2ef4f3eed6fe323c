#pragma once

#include "Mp4Muxer.h"
#include "Result.h"
#include "TemporaryOutputFile.h"

#include <filesystem>

namespace orvane {

// Where an export writes: an MPEG-4 muxer on a temporary file beside the destination. The muxer is
// declared last so it closes the file before an uncommitted file is removed.
struct ExportOutput {
    TemporaryOutputFile file;
    Mp4Muxer muxer;

    static Result<ExportOutput> open(const std::filesystem::path& destination);
};

} // namespace orvane
