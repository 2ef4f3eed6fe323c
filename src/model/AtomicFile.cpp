/*
 * File helpers used around saving a project. fileStamp reads size, nanosecond modification time
 * and inode with stat; projectSaveOptions asks for a .bak copy; keepAsBadFile renames a file aside
 * under a local-time name; readWholeFile returns a file's bytes. Every failure becomes a
 * StudioError in the "File" domain, with the strerror text appended by systemError.
 */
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

std::string localTimeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // localtime_r fills this caller-owned tm, so concurrent calls do not share the static buffer
    // std::localtime returns.
    localtime_r(&now, &parts);
    char text[32];
    // With a four-digit year the stamp is 15 characters, well inside the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

std::optional<FileStamp> fileStamp(const fs::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    // Seconds times 1e9 plus the nanosecond part, so two writes within one second still give
    // different stamps when the times differ below a second.
    return FileStamp{static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                     static_cast<std::uint64_t>(info.st_ino)};
}

AtomicWriteOptions projectSaveOptions()
{
    AtomicWriteOptions options;
    options.backupSuffix = ".bak";
    return options;
}

Result<fs::path> keepAsBadFile(const fs::path& file)
{
    fs::path aside = file.string() + ".bad-" + localTimeStamp();
    // A taken name gets "-2", then "-3" and so on. The time is read again on each try, so the base
    // can move on a second boundary.
    for (int n = 2; fs::exists(aside); ++n) aside = file.string() + ".bad-" + localTimeStamp() + "-" + std::to_string(n);
    // errno is read straight after the failed rename, before any other call can change it.
    if (::rename(file.c_str(), aside.c_str()) != 0) return systemError("keeping " + file.filename().string(), errno);
    return aside;
}

Result<std::string> readWholeFile(const fs::path& file)
{
    std::error_code error;
    // A directory is reported as EISDIR before the stream is opened.
    if (fs::is_directory(file, error)) return systemError("reading " + file.filename().string(), EISDIR);
    std::ifstream in(file, std::ios::binary);
    // When the failed open left errno at zero, ENOENT is reported instead, so the code is never 0.
    if (!in) return systemError("reading " + file.filename().string(), errno ? errno : ENOENT);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return systemError("reading " + file.filename().string(), errno ? errno : EIO);
    return bytes;
}

} // namespace orvane
