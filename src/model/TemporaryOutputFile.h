#pragma once

#include "Result.h"

#include <filesystem>

namespace orvane {

// A new hidden file beside the destination that an export writes into. Only commit() puts it in
// place, with one rename, so a failed export leaves whatever was at the destination untouched; a file
// that was never committed is removed when its owner goes away. While it exists its owner holds a
// lock on it, which tells a file still being written from one left by a process that was killed.
class TemporaryOutputFile {
public:
    static Result<TemporaryOutputFile> create(const std::filesystem::path& destination);

    // Removes the hidden files of this kind in the folder that nobody is writing any more (left
    // by an export that was killed or lost its power). Returns how many were removed.
    static int removeStalePartials(const std::filesystem::path& folder);

    TemporaryOutputFile(TemporaryOutputFile&& other) noexcept;
    TemporaryOutputFile& operator=(TemporaryOutputFile&& other) noexcept;
    TemporaryOutputFile(const TemporaryOutputFile&) = delete;
    TemporaryOutputFile& operator=(const TemporaryOutputFile&) = delete;
    ~TemporaryOutputFile();

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& destination() const { return destination_; }
    // Open for writing until commit or discard; others may open the file by path as well.
    int descriptor() const { return descriptor_; }

    // Atomically replaces the destination with the written file.
    Status commit();

private:
    TemporaryOutputFile(std::filesystem::path path, std::filesystem::path destination, int descriptor);
    void discard() noexcept;
    void closeDescriptor() noexcept;

    std::filesystem::path path_;
    std::filesystem::path destination_;
    int descriptor_ = -1;
};

} // namespace orvane
