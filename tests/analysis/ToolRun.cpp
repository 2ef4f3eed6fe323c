#include "ToolRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::tessaly::test {

namespace fs = std::filesystem;

std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ToolRun::errorLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(standardError);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tessaly:", 0) == 0) lines.push_back(line);
    return lines;
}

FileLock::FileLock(const std::string& path) : fd_(::open(path.c_str(), O_CREAT | O_RDWR, 0644))
{
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

FileLock::~FileLock()
{
    if (fd_ >= 0) ::close(fd_);
}

std::string toolPath() { return ORVANE_BINARY_DIR "/bin/tessaly"; }

std::string scratchDir(const std::string& name)
{
    const fs::path dir = fs::path(ORVANE_BINARY_DIR) / "analysis-test-scratch" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    const std::string dir = scratchDir("run");
    std::string command = "env";
    for (const auto& entry : environment) command += " " + quoted(entry);
    command += " " + quoted(toolPath());
    for (const auto& arg : args) command += " " + quoted(arg);
    command += " >" + quoted(dir + "/stdout") + " 2>" + quoted(dir + "/stderr");
    ToolRun run;
    run.exitCode = shell(command);
    run.standardOutput = readFile(dir + "/stdout");
    run.standardError = readFile(dir + "/stderr");
    fs::remove_all(dir);
    return run;
}

bool commandAvailable(const std::string& name)
{
    return shell("command -v " + quoted(name) + " >/dev/null 2>&1") == 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Episode syntheticEpisode(const std::string& name, int seconds, int speakers)
{
    for (const char* tool : {"espeak-ng", "sox", "ffmpeg", "python3"})
        if (!commandAvailable(tool)) return {{}, std::string(tool) + " is not installed (scripts/install-deps installs it)", {}};
    const fs::path dir = fs::path(ORVANE_BINARY_DIR) / "analysis-test-episodes";
    fs::create_directories(dir);
    FileLock lock((dir / ".lock").string());
    if (fs::exists(dir / (name + ".truth.json"))) return {dir.string(), {}, {}};
    const std::string command = quoted(ORVANE_SOURCE_DIR "/analysis/make-test-episode") + " --out " + quoted(dir.string()) +
        " --name " + quoted(name) + " --seconds " + std::to_string(seconds) + " --speakers " + std::to_string(speakers) +
        " --seed 7 >/dev/null";
    if (shell(command) != 0) return {{}, {}, "make-test-episode failed: " + command};
    return {dir.string(), {}, {}};
}

} // namespace orvane::tessaly::test
