#pragma once

#include "Result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace orvane {

// Writes the bytes to an open descriptor; returns what ::write returns. Tests pass one that fails
// to stand for a full disk.
using WriteSome = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

struct AtomicWriteOptions {
    // Keep the replaced version as <destination><suffix>; no backup when absent.
    std::optional<std::string> backupSuffix;
    // ::write when empty.
    WriteSome writeSome;
};

// Replaces the file at destination with bytes, or leaves it exactly as it was: the bytes go to a
// hidden file beside it, every write and the sync to disk are checked, and only then one rename puts
// it in place. A file that existed keeps its permissions; a symbolic link keeps pointing at the
// file that is replaced. The error names the destination and the system's reason
// ("Writing /x/a.xml: No space left on device"). A backup is refreshed only once the new version is
// safely on disk, so a failed write leaves both the file and its old backup as they were.
Status writeFileAtomically(const std::filesystem::path& destination, std::string_view bytes,
                           const AtomicWriteOptions& options);
Status writeFileAtomically(const std::filesystem::path& destination, std::string_view bytes);

// Makes renames and removals in the folder durable; a folder that cannot be synced changes nothing
// already done.
void syncFolder(const std::filesystem::path& folder);

} // namespace orvane
