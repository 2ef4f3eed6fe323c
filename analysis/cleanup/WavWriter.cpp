#include "WavWriter.h"

#include "ExitCodes.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace orvane::tessaly {

namespace {

StudioError writeError(const std::string& path)
{
    return {kErrorDomain, kExitOutput, "cannot write " + path + ": " + std::strerror(errno)};
}

void putLittleEndian(std::array<std::uint8_t, 44>& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

WavWriter::WavWriter(std::unique_ptr<std::FILE, FileCloser> file, std::string path, int sampleRate)
    : file_(std::move(file)), path_(std::move(path)), sampleRate_(sampleRate)
{
}

Result<WavWriter> WavWriter::create(const std::string& path, int sampleRate)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return writeError(path);
    WavWriter writer(std::move(file), path, sampleRate);
    if (const Status header = writer.writeHeader(0); !header) return header.error();
    return writer;
}

Status WavWriter::writeHeader(std::uint32_t dataBytes)
{
    std::array<std::uint8_t, 44> header{};
    std::memcpy(header.data(), "RIFF", 4);
    putLittleEndian(header, 4, 36 + dataBytes, 4);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    putLittleEndian(header, 16, 16, 4);                                       // fmt chunk size
    putLittleEndian(header, 20, 1, 2);                                        // PCM
    putLittleEndian(header, 22, 1, 2);                                        // mono
    putLittleEndian(header, 24, static_cast<std::uint32_t>(sampleRate_), 4);
    putLittleEndian(header, 28, static_cast<std::uint32_t>(sampleRate_) * 2, 4); // bytes per second
    putLittleEndian(header, 32, 2, 2);                                        // block align
    putLittleEndian(header, 34, 16, 2);                                       // bits per sample
    std::memcpy(header.data() + 36, "data", 4);
    putLittleEndian(header, 40, dataBytes, 4);
    if (std::fwrite(header.data(), 1, header.size(), file_.get()) != header.size()) return writeError(path_);
    return Done{};
}

Status WavWriter::write(const std::int16_t* samples, std::size_t count)
{
    if (count == 0) return Done{};
    // Samples are written in the machine's order; every platform this runs on is little-endian.
    if (std::fwrite(samples, sizeof(std::int16_t), count, file_.get()) != count) return writeError(path_);
    dataBytes_ += count * sizeof(std::int16_t);
    return Done{};
}

Status WavWriter::finish()
{
    // A RIFF size field holds 32 bits; past that (over 12 hours at 48 kHz) players read to the end.
    const auto clamped = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(dataBytes_, std::numeric_limits<std::uint32_t>::max() - 36));
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return writeError(path_);
    if (const Status header = writeHeader(clamped); !header) return header;
    if (std::fflush(file_.get()) != 0) return writeError(path_);
    // On disk before it takes its name, so a power cut never leaves an empty clean.wav.
    if (::fsync(::fileno(file_.get())) != 0) return writeError(path_);
    if (std::fclose(file_.release()) != 0) return writeError(path_);
    return Done{};
}

} // namespace orvane::tessaly
