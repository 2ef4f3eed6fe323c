#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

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

// Writes the bytes to an open descriptor; returns what ::write returns. Tests pass one that fails
// to stand for a full disk.
using WriteSome = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

struct AtomicWriteOptions {
    // Keep the file being replaced as <file><backupSuffix>.
    std::optional<std::string> backupSuffix = std::string(".bak");
    WriteSome writeSome; // ::write when empty
};

// Replaces `file` with `bytes` so that readers see either the old or the new file, never a part:
// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the target. The previous version becomes the backup only once the new one
// is safely on disk, so a failed write leaves both the file and its old backup as they were. The
// error names what failed and the system's reason.
Status writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                           const AtomicWriteOptions& options = {});

// Moves an unreadable file aside as <file>.bad-<local time> so a new save cannot destroy it;
// returns where it went.
Result<std::filesystem::path> keepAsBadFile(const std::filesystem::path& file);

// The whole file as bytes, or an error naming it.
Result<std::string> readWholeFile(const std::filesystem::path& file);

} // namespace orvane
