#include "AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileDomain = "File";

StudioError systemError(const std::string& what, int error)
{
    return StudioError{kFileDomain, error, what + ": " + std::strerror(error)};
}

// Closes a descriptor it owns.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int close()
    {
        const int status = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return status;
    }

private:
    int fd_ = -1;
};

Status writeAll(int fd, std::string_view bytes, const WriteSome& writeSome)
{
    while (!bytes.empty()) {
        const ssize_t written = writeSome ? writeSome(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return systemError("writing", written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Done{};
}

void syncFolder(const fs::path& folder)
{
    Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// The previous version as the backup: a second name for the same file, so the target itself is
// never missing. Copies where the file system has no hard links.
Status refreshBackup(const fs::path& file, const fs::path& backup)
{
    std::error_code error;
    if (!fs::exists(file, error)) return Done{};
    const fs::path fresh = backup.string() + ".new";
    fs::remove(fresh, error);
    if (::link(file.c_str(), fresh.c_str()) != 0) {
        fs::copy_file(file, fresh, fs::copy_options::overwrite_existing, error);
        if (error) return StudioError{kFileDomain, error.value(), "keeping the previous version: " + error.message()};
    }
    if (::rename(fresh.c_str(), backup.c_str()) != 0) {
        const int saved = errno;
        fs::remove(fresh, error);
        return systemError("keeping the previous version", saved);
    }
    return Done{};
}

std::string localTimeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

std::optional<FileStamp> fileStamp(const fs::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                     static_cast<std::uint64_t>(info.st_ino)};
}

Status writeFileAtomically(const fs::path& file, std::string_view bytes, const AtomicWriteOptions& options)
{
    const fs::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
    {
        Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!fd.valid()) return systemError("creating " + temporary.filename().string(), errno);
        Status written = writeAll(fd.get(), bytes, options.writeSome);
        if (written && ::fsync(fd.get()) != 0) written = systemError("flushing to disk", errno);
        if (written && fd.close() != 0) written = systemError("closing", errno);
        if (!written) {
            ::unlink(temporary.c_str());
            return written;
        }
    }
    if (options.backupSuffix) {
        if (Status backup = refreshBackup(file, file.string() + *options.backupSuffix); !backup) {
            ::unlink(temporary.c_str());
            return backup;
        }
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return systemError("replacing " + file.filename().string(), saved);
    }
    syncFolder(file.parent_path());
    return Done{};
}

Result<fs::path> keepAsBadFile(const fs::path& file)
{
    fs::path aside = file.string() + ".bad-" + localTimeStamp();
    for (int n = 2; fs::exists(aside); ++n) aside = file.string() + ".bad-" + localTimeStamp() + "-" + std::to_string(n);
    if (::rename(file.c_str(), aside.c_str()) != 0) return systemError("keeping " + file.filename().string(), errno);
    return aside;
}

Result<std::string> readWholeFile(const fs::path& file)
{
    std::error_code error;
    if (fs::is_directory(file, error)) return systemError("reading " + file.filename().string(), EISDIR);
    std::ifstream in(file, std::ios::binary);
    if (!in) return systemError("reading " + file.filename().string(), errno ? errno : ENOENT);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return systemError("reading " + file.filename().string(), errno ? errno : EIO);
    return bytes;
}

} // namespace orvane
