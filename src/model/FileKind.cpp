/*
 * Names the kind of a path that exists but is not a regular file, for messages, from the type bits
 * that stat reports.
 */
#include "FileKind.h"

#include <sys/stat.h>

namespace orvane {

const char* fileKindText(mode_t type)
{
    switch (type) {
    case S_IFDIR: return "a folder";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFIFO: return "a named pipe";
    case S_IFSOCK: return "a socket";
    default: return "not a plain file";
    }
}

std::optional<std::string> notAPlainFile(const std::filesystem::path& path)
{
    struct stat status {};
    // A failed stat, such as for a missing path, gives no answer rather than a kind.
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return std::nullopt;
    return fileKindText(status.st_mode & S_IFMT);
}

} // namespace orvane
