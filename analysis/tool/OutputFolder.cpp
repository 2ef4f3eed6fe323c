#include "OutputFolder.h"

#include "ExitCodes.h"
#include "PlanWriter.h"
#include "WriteFileAtomically.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tessaly {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = ".tessaly.lock";
constexpr const char* kPendingCleanName = ".clean.wav.partial";
constexpr const char* kCleanName = "clean.wav";
constexpr const char* kPlanName = "plan.json";

StudioError outputError(const std::string& message) { return {kErrorDomain, kExitOutput, message}; }

// Locks the folder's lock file without waiting. The file may be removed by the run that held it
// between our open and our lock; then the lock we got is on a file nobody else sees, so try again.
Result<int> lockFolder(const fs::path& lockPath, const std::string& dir)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (fd < 0) return outputError("cannot write into " + dir + ": " + std::strerror(errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return outputError("output folder " + dir + " is in use by another analysis");
            return outputError("cannot lock output folder " + dir + ": " + std::strerror(error));
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    return outputError("cannot lock output folder " + dir);
}

} // namespace

OutputFolder::OutputFolder(std::string dir, bool created, int lockFd)
    : dir_(std::move(dir)), created_(created), lockFd_(lockFd)
{
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : dir_(std::move(other.dir_)), created_(other.created_), lockFd_(other.lockFd_), committed_(other.committed_)
{
    other.lockFd_ = -1;
}

Result<OutputFolder> OutputFolder::claim(const std::string& dir)
{
    std::error_code error;
    const bool existed = fs::exists(dir, error);
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir))
        return outputError("cannot create output folder " + dir + ": " + (error ? error.message() : "not a folder"));
    auto fd = lockFolder(fs::path(dir) / kLockName, dir);
    if (!fd) {
        if (!existed) fs::remove(dir, error);
        return fd.error();
    }
    return OutputFolder(dir, !existed, fd.value());
}

OutputFolder::~OutputFolder()
{
    if (lockFd_ < 0) return;
    std::error_code ignored;
    if (!committed_) {
        fs::remove(pendingCleanWavPath(), ignored);
    }
    // Removed while still held, so a run waiting on it finds a fresh file (see lockFolder).
    fs::remove(path(kLockName), ignored);
    ::close(lockFd_);
    // A failed run leaves no trace in a folder it made; fs::remove only takes an empty folder.
    if (!committed_ && created_) fs::remove(dir_, ignored);
}

std::string OutputFolder::path(const char* name) const { return (fs::path(dir_) / name).string(); }

std::string OutputFolder::cleanWavPath() const
{
    std::error_code error;
    const auto absolute = fs::absolute(path(kCleanName), error);
    return error ? path(kCleanName) : absolute.lexically_normal().string();
}

std::string OutputFolder::pendingCleanWavPath() const { return path(kPendingCleanName); }

Status OutputFolder::commit(const nlohmann::ordered_json& plan)
{
    const std::string pendingPlan = path(".plan.json.partial");
    if (const Status written = writeDocument(plan, pendingPlan); !written) return written;
    std::error_code error;
    fs::remove(path(kPlanName), error);
    if (!error) fs::rename(pendingCleanWavPath(), path(kCleanName), error);
    if (!error) fs::rename(pendingPlan, path(kPlanName), error);
    if (error) {
        std::error_code ignored;
        fs::remove(pendingPlan, ignored);
        return outputError("cannot write the results into " + dir_ + ": " + error.message());
    }
    syncFolder(dir_);
    committed_ = true;
    return Done{};
}

} // namespace orvane::tessaly
