/*
 * Creates the temporary file first, then opens the MPEG-4 muxer on its path; either step's error
 * is returned unchanged.
 */
#include "ExportOutput.h"

namespace orvane {

Result<ExportOutput> ExportOutput::open(const std::filesystem::path& destination)
{
    auto file = TemporaryOutputFile::create(destination);
    if (!file) {
        return file.error();
    }
    auto muxer = Mp4Muxer::open(file->path());
    if (!muxer) {
        return muxer.error();
    }
    return ExportOutput{std::move(file.value()), std::move(muxer.value())};
}

} // namespace orvane
