#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace orvane::tessaly {

// The denoised voice between the cleanup's passes: float samples in an unnamed file beside the
// track, so the denoiser runs once however often the loudness is corrected. The file is unlinked
// as soon as it is open, so nothing is left behind by a failure or a kill.
class DenoisedScratch {
public:
    static Result<DenoisedScratch> create(const std::string& besidePath);

    Status append(const float* samples, std::size_t count);
    // Hands the samples from the start in blocks of at most `blockSamples`.
    Status readAll(std::size_t blockSamples, const std::function<Status(const float*, std::size_t)>& onBlock);
    std::size_t size() const { return samples_; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    DenoisedScratch(std::unique_ptr<std::FILE, FileCloser> file, std::string path);

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string path_; // for messages only: the name is gone
    std::size_t samples_ = 0;
};

} // namespace orvane::tessaly
