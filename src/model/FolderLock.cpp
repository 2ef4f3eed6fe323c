#include "FolderLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

// The holder removes the lock file before letting go, so one that opened it just before may lock
// a file nobody else sees any more; then it tries again on the file now named.
std::variant<FolderLock, FolderLock::Refusal> FolderLock::take(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / kFileName;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int descriptor = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (descriptor < 0) return Refusal{Refusal::Kind::CannotOpen, errno};
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            return Refusal{error == EWOULDBLOCK ? Refusal::Kind::InUse : Refusal::Kind::CannotLock, error};
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(descriptor, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            return FolderLock(file, descriptor);
        ::close(descriptor);
    }
    return Refusal{Refusal::Kind::CannotLock, 0};
}

FolderLock::FolderLock(std::filesystem::path file, int descriptor) : file_(std::move(file)), descriptor_(descriptor) {}

FolderLock::FolderLock(FolderLock&& other) noexcept : file_(std::move(other.file_)), descriptor_(other.descriptor_)
{
    other.descriptor_ = -1;
}

FolderLock::~FolderLock()
{
    if (descriptor_ < 0) return;
    // Removed while still held, so a run waiting on it finds a fresh file (see take).
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    ::close(descriptor_);
}

} // namespace orvane
