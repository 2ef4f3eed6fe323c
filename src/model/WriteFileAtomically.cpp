/*
 * Replaces a file by writing the bytes to a temporary file created beside the resolved
 * destination, giving it the old file's permission bits, writing in a loop that retries
 * interrupted calls, and syncing it to disk. Only then is a backup of the current file optionally
 * refreshed, the temporary file committed into place and the containing folder synced. Symbolic
 * links are followed first, so the link stays and its final target is what gets replaced. Any
 * failure returns a StudioError with the errno value and a message naming the destination, and
 * stops before the commit.
 */
#include "WriteFileAtomically.h"

#include "TemporaryOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

// Builds the error from an errno value; strerror supplies the system's text for that value.
StudioError writeError(int code, const std::filesystem::path& destination)
{
    return StudioError{"System", code, "Writing " + destination.string() + ": " + std::strerror(code)};
}

// The file a write to this path lands in: a link's target (followed link by link, also when it
// does not exist yet), so the link survives.
std::filesystem::path resolvedDestination(const std::filesystem::path& destination)
{
    std::error_code error;
    std::filesystem::path current = destination;
    // The cap of 40 hops stops a cycle of links from looping forever. An error from is_symlink
    // reads as false and ends the loop at the last path reached.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(current, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) {
            break;
        }
        // A relative link target counts from the link's own folder: /d/a pointing at ../b becomes
        // /d/../b, which the normalisation on return turns into /b.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.lexically_normal();
}

// The previous version as the backup: a second name for the same file, so the target itself is
// never missing. Copies where the file system has no hard links.
Status refreshBackup(const std::filesystem::path& file, const std::filesystem::path& backup)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return Done{};
    }
    // The staging name is the backup name plus ".new". It is cleared first because link() refuses
    // an existing name, and a failed earlier run may have left one behind.
    const std::filesystem::path fresh = backup.string() + ".new";
    std::filesystem::remove(fresh, error);
    if (link(file.c_str(), fresh.c_str()) != 0) {
        std::filesystem::copy_file(file, fresh, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            return StudioError{"System", error.value(), "Keeping the previous version of " + file.string() + ": " + error.message()};
        }
    }
    // One rename swaps the new backup over the old one, so the backup name always holds one
    // complete previous version.
    if (rename(fresh.c_str(), backup.c_str()) != 0) {
        const int saved = errno;
        std::filesystem::remove(fresh, error);
        return StudioError{"System", saved, "Keeping the previous version of " + file.string() + ": " + std::strerror(saved)};
    }
    return Done{};
}

} // namespace

void syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

Status writeFileAtomically(const std::filesystem::path& destination, std::string_view bytes)
{
    return writeFileAtomically(destination, bytes, AtomicWriteOptions{});
}

Status writeFileAtomically(const std::filesystem::path& destination, std::string_view bytes,
                           const AtomicWriteOptions& options)
{
    // The path is made absolute first so that parent_path() of a bare file name still gives a real
    // folder for the temporary file and the folder sync.
    const std::filesystem::path target = resolvedDestination(std::filesystem::absolute(destination));
    auto file = TemporaryOutputFile::create(target);
    if (!file) {
        return file.error();
    }
    const int descriptor = file->descriptor();
    struct stat existing {};
    // Only a regular file passes on its mode. The mask keeps the permission, setuid, setgid and
    // sticky bits and drops the file-type bits.
    if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        fchmod(descriptor, existing.st_mode & 07777);
    }
    while (!bytes.empty()) {
        const ssize_t written = options.writeSome ? options.writeSome(descriptor, bytes.data(), bytes.size())
                                                  : write(descriptor, bytes.data(), bytes.size());
        // An interrupted call wrote nothing and is simply retried. A partial write advances past
        // the bytes written and loops for the rest.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 sets no errno, so it is reported as EIO.
        if (written <= 0) {
            return writeError(written < 0 ? errno : EIO, target);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Delayed allocation can report a full disk only here.
    if (fsync(descriptor) != 0) {
        return writeError(errno, target);
    }
    // The backup comes after the fsync, so a write that fails never disturbs the old backup.
    if (options.backupSuffix) {
        if (const Status backup = refreshBackup(target, target.string() + *options.backupSuffix); !backup) {
            return backup.error();
        }
    }
    if (const Status committed = file->commit(); !committed) {
        return committed.error();
    }
    // This makes the commit durable. A folder that cannot be synced is not reported, because the
    // replacement has already happened.
    syncFolder(target.parent_path());
    return Done{};
}

} // namespace orvane
