#pragma once

#include <string>
#include <vector>

namespace orvane::tessaly::test {

// What one run of the built tool did.
struct ToolRun {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;

    std::vector<std::string> errorLines() const;
};

// Holds an exclusive lock on a file for as long as it lives; ctest may run test processes in parallel.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

std::string toolPath();
std::string scratchDir(const std::string& name); // fresh, under the build tree

// `environment` entries ("NAME=value") are added to the tool's environment.
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

// Runs a shell command line; its exit status, or -1 when it did not exit.
int shell(const std::string& command);
std::string quoted(const std::string& text);

bool commandAvailable(const std::string& name);
std::string readFile(const std::string& path);

// A synthetic episode: the folder holding NAME-mics.mp4, NAME-mixed.mp4 and NAME.truth.json, or
// why there is none (a missing tool is a reason to skip, a failing script a fault).
struct Episode {
    std::string dir;
    std::string skipReason;
    std::string failure;
};

// Builds the episode with analysis/make-test-episode once; later calls, also from other test
// processes, reuse it.
Episode syntheticEpisode(const std::string& name, int seconds, int speakers);

} // namespace orvane::tessaly::test
