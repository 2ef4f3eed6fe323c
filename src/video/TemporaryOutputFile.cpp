/*
 * Creates a hidden, uniquely named file beside an export's destination and owns it. While path_ is
 * non-empty the object owns a file on disk. commit renames it over the destination and clears
 * path_. The destructor and move assignment call discard, which removes any file still owned. A
 * moved-from object holds an empty path, so it deletes nothing.
 */
#include "TemporaryOutputFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace orvane {
namespace {

constexpr const char* kSystemErrorDomain = "System";
// Only the owner can read a fresh mkstemp file; an exported clip is an ordinary document.
constexpr mode_t kDocumentMode = 0644;

StudioError systemError(int code, const std::string& doing)
{
    return StudioError{kSystemErrorDomain, code, doing + ": " + std::strerror(code)};
}

} // namespace

Result<TemporaryOutputFile> TemporaryOutputFile::create(const std::filesystem::path& destination)
{
    // Made absolute so the parent folder is never empty: a bare "clip.mp4" resolves into the
    // current directory.
    const std::filesystem::path absolute = std::filesystem::absolute(destination);
    const std::filesystem::path folder = absolute.parent_path();
    std::error_code status;
    // A directory at the destination is refused up front, before any file is created.
    if (std::filesystem::is_directory(absolute, status)) {
        return systemError(EISDIR, "Writing " + absolute.string());
    }
    const std::string suffix = absolute.extension().string();
    // For /out/clip.mp4 the pattern is /out/.clip.partial-XXXXXX.mp4. mkstemps replaces the six
    // X's and keeps the 4-character suffix. Creating the file in the destination's folder keeps
    // the later rename within one file system.
    std::string pattern = (folder / ("." + absolute.stem().string() + ".partial-XXXXXX")).string() + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) {
        return systemError(errno, "Creating a file in " + folder.string());
    }
    // Widens the mode after creation; fchmod is not subject to the umask.
    fchmod(descriptor, kDocumentMode);
    // Only the name is kept; writers open the file again through path().
    close(descriptor);
    return TemporaryOutputFile(std::filesystem::path(name.data()), absolute);
}

TemporaryOutputFile::TemporaryOutputFile(std::filesystem::path path, std::filesystem::path destination)
    : path_(std::move(path)), destination_(std::move(destination))
{
}

// exchange leaves other with an empty path, so its destructor removes nothing.
TemporaryOutputFile::TemporaryOutputFile(TemporaryOutputFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), destination_(std::move(other.destination_))
{
}

TemporaryOutputFile& TemporaryOutputFile::operator=(TemporaryOutputFile&& other) noexcept
{
    if (this != &other) {
        discard();
        path_ = std::exchange(other.path_, {});
        destination_ = std::move(other.destination_);
    }
    return *this;
}

TemporaryOutputFile::~TemporaryOutputFile() { discard(); }

Status TemporaryOutputFile::commit()
{
    std::error_code error;
    std::filesystem::rename(path_, destination_, error);
    if (error) {
        return StudioError{kSystemErrorDomain, error.value(),
                           "Moving the finished file to " + destination_.string() + ": " + error.message()};
    }
    // Cleared only after a successful rename. On failure path_ still names the partial file, so
    // the destructor removes it.
    path_.clear();
    return Done{};
}

void TemporaryOutputFile::discard() noexcept
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        path_.clear();
    }
}

} // namespace orvane
