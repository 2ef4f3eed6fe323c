#pragma once

#include <filesystem>

namespace orvane {

// Files of this process that are only worth anything once finished: hidden partial exports and
// temporary documents an export reads. They remove themselves when their owner goes away; a process
// ended by a signal runs no destructors, so its signal handling calls removeAll() before it ends.
namespace UnfinishedFiles {

void add(const std::filesystem::path& file);
// The file is finished (moved into place) or already removed.
void forget(const std::filesystem::path& file);
// Removes every file still listed. Called on the way out; the writers may still hold them open.
void removeAll() noexcept;

} // namespace UnfinishedFiles
} // namespace orvane
