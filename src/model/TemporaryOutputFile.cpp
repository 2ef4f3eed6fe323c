/*
 * Writes an export into a hidden sibling of the destination and moves it into place only on
 * commit(). create() builds a name that fits the file-name limit, makes the file with a random
 * part, takes an exclusive flock on it and lists it in UnfinishedFiles. The descriptor and its
 * lock stay with the object until commit() renames the file or discard() deletes it.
 * removeStalePartials() relies on that lock: it deletes only matching files whose lock it can take
 * at once. Moves hand the path and descriptor over and blank them in the source, so the moved-from
 * object removes and closes nothing.
 */
#include "TemporaryOutputFile.h"

#include "UnfinishedFiles.h"
#include "Utf8Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace orvane {
namespace {

constexpr const char* kSystemErrorDomain = "System";
// Only the owner can read a fresh mkstemp file; an exported clip is an ordinary document.
constexpr mode_t kDocumentMode = 0644;
constexpr const char* kPartialMarker = ".partial-";
constexpr int kRandomCharacters = 6;

// Builds the error from an errno value, appending the system's text for that code after the action
// being done.
StudioError systemError(int code, const std::string& doing)
{
    return StudioError{kSystemErrorDomain, code, doing + ": " + std::strerror(code)};
}

// ".<name>.partial-XXXXXX<extension>", as create() names them.
bool isPartialName(const std::string& name)
{
    // Matches the whole name: a leading dot, a non-empty stem, the marker, six letters or digits,
    // then at most one extension with no further dot. So '.clip.partial-a1B2c3.mp4' matches and
    // 'clip.mp4' does not.
    static const std::regex pattern(R"(\..+\.partial-[A-Za-z0-9]{6}(\.[^.]*)?)");
    return std::regex_match(name, pattern);
}

} // namespace

Result<TemporaryOutputFile> TemporaryOutputFile::create(const std::filesystem::path& destination)
{
    // Made absolute so the parent folder is real even for a bare file name; the hidden file sits
    // in the destination's own folder, so commit() renames within one folder.
    const std::filesystem::path absolute = std::filesystem::absolute(destination);
    const std::filesystem::path folder = absolute.parent_path();
    std::error_code status;
    if (std::filesystem::is_directory(absolute, status)) {
        return systemError(EISDIR, "Writing " + absolute.string());
    }
    // The hidden name adds a dot and the marker to the destination's: a name near the limit is
    // shortened (stem first, on a character boundary) so any name the user may choose works.
    const std::string marker = kPartialMarker + std::string(kRandomCharacters, 'X');
    std::string suffix = absolute.extension().string();
    // With the 15-byte marker, room is 239 bytes, shared by the stem and the suffix. For '.mp4'
    // the stem keeps at most 235 bytes, so the whole name, with its leading dot, stays within 255.
    // A suffix that alone fills the room is dropped rather than cut.
    const std::size_t room = kLongestFileNameBytes - 1 - marker.size();
    if (suffix.size() >= room) {
        suffix.clear();
    }
    const std::string stem(utf8Prefix(absolute.stem().string(), room - suffix.size()));
    std::string pattern = (folder / ("." + stem + marker)).string() + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The six X's before the suffix are replaced by random characters and the file is created
    // exclusively; the suffix length tells mkostemps where the X's end.
    const int descriptor = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (descriptor < 0) {
        return systemError(errno, "Writing " + absolute.string());
    }
    // The lock lasts until this descriptor closes, which is how removeStalePartials tells this
    // file from an abandoned one.
    flock(descriptor, LOCK_EX);
    fchmod(descriptor, kDocumentMode);
    // Listed so that a process ended by a signal can still remove it through
    // UnfinishedFiles::removeAll().
    UnfinishedFiles::add(name.data());
    return TemporaryOutputFile(std::filesystem::path(name.data()), absolute, descriptor);
}

int TemporaryOutputFile::removeStalePartials(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code error;
    // If the folder cannot be read, error is set and the range is empty, so the call returns 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || !isPartialName(entry.path().filename().string())) {
            continue;
        }
        // O_NOFOLLOW refuses a symbolic link, and any file that cannot be opened is left alone.
        const int descriptor = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0) {
            continue;
        }
        // A writer holds the lock for as long as the file is its own.
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && std::filesystem::remove(entry.path(), ignored)) {
            ++removed;
        }
        // Closing releases the lock; a removed file is already gone from the folder by then.
        close(descriptor);
    }
    return removed;
}

TemporaryOutputFile::TemporaryOutputFile(std::filesystem::path path, std::filesystem::path destination, int descriptor)
    : path_(std::move(path)), destination_(std::move(destination)), descriptor_(descriptor)
{
}

// The source keeps an empty path and descriptor -1, so its destructor neither removes the file nor
// closes anything.
TemporaryOutputFile::TemporaryOutputFile(TemporaryOutputFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), destination_(std::move(other.destination_)),
      descriptor_(std::exchange(other.descriptor_, -1))
{
}

TemporaryOutputFile& TemporaryOutputFile::operator=(TemporaryOutputFile&& other) noexcept
{
    if (this != &other) {
        // Any uncommitted file this object still owns is removed before it takes over the other's.
        discard();
        path_ = std::exchange(other.path_, {});
        destination_ = std::move(other.destination_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

TemporaryOutputFile::~TemporaryOutputFile() { discard(); }

Status TemporaryOutputFile::commit()
{
    std::error_code error;
    // The descriptor, and with it the lock, stays open through the rename, so a cleaner cannot
    // remove the file before it is in place. On failure path_ is kept, so the destructor later
    // removes the partial file.
    std::filesystem::rename(path_, destination_, error);
    if (error) {
        return StudioError{kSystemErrorDomain, error.value(),
                           "Moving the finished file to " + destination_.string() + ": " + error.message()};
    }
    UnfinishedFiles::forget(path_);
    // Cleared, and the descriptor closed below, so the destructor's discard() has nothing left to
    // do.
    path_.clear();
    closeDescriptor();
    return Done{};
}

void TemporaryOutputFile::discard() noexcept
{
    // Removed while still locked, so no cleaner can mistake it for a stale one in between.
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        UnfinishedFiles::forget(path_);
        path_.clear();
    }
    closeDescriptor();
}

void TemporaryOutputFile::closeDescriptor() noexcept
{
    // Resetting to -1 makes a second call, such as the destructor's after commit(), do nothing.
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace orvane
