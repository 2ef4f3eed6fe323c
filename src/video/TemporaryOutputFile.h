#pragma once

#include "Result.h"

#include <filesystem>

namespace orvane {

// A new file beside the destination that an export writes into. Only commit() puts it in place, with
// one rename, so a failed export leaves whatever was at the destination untouched; a file that was
// never committed is removed when its owner goes away.
class TemporaryOutputFile {
public:
    static Result<TemporaryOutputFile> create(const std::filesystem::path& destination);

    TemporaryOutputFile(TemporaryOutputFile&& other) noexcept;
    TemporaryOutputFile& operator=(TemporaryOutputFile&& other) noexcept;
    TemporaryOutputFile(const TemporaryOutputFile&) = delete;
    TemporaryOutputFile& operator=(const TemporaryOutputFile&) = delete;
    ~TemporaryOutputFile();

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& destination() const { return destination_; }

    // Atomically replaces the destination with the written file.
    Status commit();

private:
    TemporaryOutputFile(std::filesystem::path path, std::filesystem::path destination);
    void discard() noexcept;

    std::filesystem::path path_;
    std::filesystem::path destination_;
};

} // namespace orvane
