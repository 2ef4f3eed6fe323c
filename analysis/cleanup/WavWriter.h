#pragma once

#include "Result.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace orvane::tessaly {

// Streams 16-bit mono PCM into a RIFF/WAVE file; finish() fills in the sizes.
class WavWriter {
public:
    static Result<WavWriter> create(const std::string& path, int sampleRate);

    Status write(const std::int16_t* samples, std::size_t count);
    Status finish();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    WavWriter(std::unique_ptr<std::FILE, FileCloser> file, std::string path, int sampleRate);
    Status writeHeader(std::uint32_t dataBytes);

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string path_;
    int sampleRate_ = 48000;
    std::uint64_t dataBytes_ = 0;
};

} // namespace orvane::tessaly
