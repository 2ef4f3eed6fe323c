/*
 * Gives each test a folder under the build tree whose name includes the process id. A static
 * registry deletes every folder handed out when the process ends.
 */
#include "ScratchFolder.h"

#include <vector>

#include <unistd.h>

namespace orvane::testsupport {
namespace {

// Removes the folders it was given when the test process ends.
class ScratchFolders {
public:
    // Errors are ignored so that removal at exit cannot throw.
    ~ScratchFolders()
    {
        for (const auto& folder : folders_) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    void add(const std::filesystem::path& folder) { folders_.push_back(folder); }

private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace

std::filesystem::path scratchFolder(const std::string& name)
{
    // Built on the first call, it is destroyed at normal process exit, and that removes each
    // folder added.
    static ScratchFolders folders;
    const std::filesystem::path folder =
        std::filesystem::path(ORVANE_BINARY_DIR) / "test-scratch" / (name + "-" + std::to_string(::getpid()));
    // This clears anything left by an earlier process that had the same id.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    folders.add(folder);
    return folder;
}

} // namespace orvane::testsupport
