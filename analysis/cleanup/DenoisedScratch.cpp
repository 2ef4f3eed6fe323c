/*
 * Keeps float samples in an unnamed temporary file created beside a given path. create makes the
 * file with mkstemp, unlinks its name at once and wraps the descriptor in a stdio stream. append
 * writes samples at the end and counts them; readAll rewinds, hands the counted samples to a
 * callback in blocks, then seeks back to the end so later appends continue there. Failures carry
 * the output exit code and the errno text.
 */
#include "DenoisedScratch.h"

#include "ExitCodes.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace orvane::tessaly {

namespace {

StudioError scratchError(const std::string& path, const char* doing)
{
    return {kErrorDomain, kExitOutput, std::string("cannot ") + doing + " the cleanup's working file " + path + ": " +
                                           std::strerror(errno)};
}

} // namespace

DenoisedScratch::DenoisedScratch(std::unique_ptr<std::FILE, FileCloser> file, std::string path)
    : file_(std::move(file)), path_(std::move(path))
{
}

Result<DenoisedScratch> DenoisedScratch::create(const std::string& besidePath)
{
    std::string path = besidePath + ".denoised-XXXXXX";
    // mkstemp rewrites the trailing XXXXXX in path's own buffer, so path then names the file
    // actually made.
    const int descriptor = ::mkstemp(path.data());
    if (descriptor < 0) return scratchError(path, "create");
    ::unlink(path.c_str());
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(descriptor, "w+b"));
    if (!file) {
        // errno is saved around close so the message reports why fdopen failed, not close.
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return scratchError(path, "open");
    }
    return DenoisedScratch(std::move(file), std::move(path));
}

Status DenoisedScratch::append(const float* samples, std::size_t count)
{
    if (count == 0) return Done{};
    if (std::fwrite(samples, sizeof(float), count, file_.get()) != count) return scratchError(path_, "write");
    samples_ += count;
    return Done{};
}

Status DenoisedScratch::readAll(std::size_t blockSamples, const std::function<Status(const float*, std::size_t)>& onBlock)
{
    // Flushing first reports a failed buffered append as a write error rather than a read error.
    if (std::fflush(file_.get()) != 0) return scratchError(path_, "write");
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return scratchError(path_, "read");
    std::vector<float> block(blockSamples);
    for (std::size_t done = 0; done < samples_;) {
        // With 10000 samples and blocks of 4096, the callback gets 4096, 4096, then 1808.
        const std::size_t wanted = std::min(blockSamples, samples_ - done);
        if (std::fread(block.data(), sizeof(float), wanted, file_.get()) != wanted) return scratchError(path_, "read");
        if (const Status handled = onBlock(block.data(), wanted); !handled) return handled;
        done += wanted;
    }
    // Further writes go on at the end; reads always start again from the top.
    if (std::fseek(file_.get(), 0, SEEK_END) != 0) return scratchError(path_, "read");
    return Done{};
}

} // namespace orvane::tessaly
