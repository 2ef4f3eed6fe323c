#include "ExportDestinationCheck.h"

#include "FileKind.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace orvane {
namespace {

constexpr const char* kDomain = "Export";

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool isFolder = false;
    mode_t type = 0;
};

std::optional<Identity> identityOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return Identity{status.st_dev, status.st_ino, S_ISDIR(status.st_mode), status.st_mode & S_IFMT};
}

bool same(const Identity& a, const Identity& b) { return a.device == b.device && a.inode == b.inode; }

} // namespace

Status checkExportDestination(const std::filesystem::path& destination, const std::vector<ExportInput>& inputs)
{
    const std::filesystem::path absolute = std::filesystem::absolute(destination);
    const auto target = identityOf(absolute);
    // The folders it would land in, with links resolved, so "link/.." means what the system makes of it.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    if (error) {
        resolved = absolute;
    }
    for (const ExportInput& input : inputs) {
        const auto source = identityOf(input.path);
        if (!source) {
            continue;
        }
        if (target && same(*target, *source)) {
            return StudioError{kDomain, EEXIST,
                               "Not written: " + absolute.string() + " is " + input.role + ". Choose another file."};
        }
        if (!source->isFolder) {
            continue;
        }
        for (std::filesystem::path folder = resolved.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (const auto step = identityOf(folder); step && same(*step, *source)) {
                return StudioError{kDomain, EEXIST,
                                   "Not written: " + absolute.string() + " is inside " + input.role +
                                       ". Choose another folder."};
            }
            if (folder == folder.root_path()) {
                break;
            }
        }
    }
    // An export replaces its destination with a new file; a device or a pipe would be swapped for
    // a regular file (/dev/null among them), so those are refused rather than written through.
    if (target && target->type != S_IFREG) {
        return StudioError{kDomain, EEXIST,
                           "Not written: " + absolute.string() + " is " + fileKindText(target->type) +
                               ", not a file. Choose another file."};
    }
    return Done{};
}

} // namespace orvane
