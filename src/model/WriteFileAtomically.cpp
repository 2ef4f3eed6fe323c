#include "WriteFileAtomically.h"

#include "TemporaryOutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

StudioError writeError(int code, const std::filesystem::path& destination)
{
    return StudioError{"System", code, "Writing " + destination.string() + ": " + std::strerror(code)};
}

// The file a write to this path lands in: a link's target, so the link survives.
std::filesystem::path resolvedDestination(const std::filesystem::path& destination)
{
    std::error_code error;
    if (std::filesystem::is_symlink(destination, error)) {
        const auto target = std::filesystem::weakly_canonical(destination, error);
        if (!error) {
            return target;
        }
    }
    return destination;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing already done.
void syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

Status writeFileAtomically(const std::filesystem::path& destination, std::string_view bytes)
{
    const std::filesystem::path target = resolvedDestination(std::filesystem::absolute(destination));
    auto file = TemporaryOutputFile::create(target);
    if (!file) {
        return file.error();
    }
    const int descriptor = file->descriptor();
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        fchmod(descriptor, existing.st_mode & 07777);
    }
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return writeError(written < 0 ? errno : EIO, target);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Delayed allocation can report a full disk only here.
    if (fsync(descriptor) != 0) {
        return writeError(errno, target);
    }
    if (const Status committed = file->commit(); !committed) {
        return committed.error();
    }
    syncFolder(target.parent_path());
    return Done{};
}

} // namespace orvane
