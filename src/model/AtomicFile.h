#pragma once

#include "Result.h"
#include "WriteFileAtomically.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>


namespace orvane {

// What identifies one version of a file on disk. A save by anyone replaces the file through a
// rename, which gives it a new inode, so a changed stamp means someone wrote it since.
struct FileStamp {
    std::int64_t sizeBytes = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of an existing file; absent when it cannot be looked at.
std::optional<FileStamp> fileStamp(const std::filesystem::path& file);

// How a project is saved: atomically, the previous version kept as <file>.bak.
AtomicWriteOptions projectSaveOptions();

// Moves an unreadable file aside as <file>.bad-<local time> so a new save cannot destroy it;
// returns where it went.
Result<std::filesystem::path> keepAsBadFile(const std::filesystem::path& file);

// The whole file as bytes, or an error naming it.
Result<std::string> readWholeFile(const std::filesystem::path& file);

} // namespace orvane
