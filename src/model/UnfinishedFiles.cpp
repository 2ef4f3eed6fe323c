/*
 * Keeps one process-wide, mutex-guarded set of paths to delete if the process ends early; add and
 * forget edit the set, and removeAll unlinks each listed path and then empties it.
 */
#include "UnfinishedFiles.h"

#include <mutex>
#include <set>

#include <unistd.h>

namespace orvane::UnfinishedFiles {
namespace {

std::mutex& guard()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::filesystem::path>& listed()
{
    static std::set<std::filesystem::path> files;
    return files;
}

} // namespace

void add(const std::filesystem::path& file)
{
    const std::lock_guard lock(guard());
    listed().insert(file);
}

void forget(const std::filesystem::path& file)
{
    const std::lock_guard lock(guard());
    listed().erase(file);
}

void removeAll() noexcept
{
    const std::lock_guard lock(guard());
    for (const std::filesystem::path& file : listed()) {
        ::unlink(file.c_str());
    }
    listed().clear();
}

} // namespace orvane::UnfinishedFiles
