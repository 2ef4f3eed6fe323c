#include "ToolRun.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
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

namespace {

std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

} // namespace

Episode tuningEpisode(const std::string& name)
{
    for (const char* tool : {"espeak-ng", "sox", "ffmpeg", "python3"})
        if (!commandAvailable(tool)) return {name, {}, std::string(tool) + " is not installed (scripts/install-deps installs it)", {}};
    const std::string generator = ORVANE_SOURCE_DIR "/analysis/make-test-episode";
    const auto matrix = nlohmann::json::parse(readFile(ORVANE_SOURCE_DIR "/analysis/test-episodes.json"));
    const auto& episodes = matrix.at("episodes");
    const auto entry = std::find_if(episodes.begin(), episodes.end(), [&](const auto& e) { return e.at("name") == name; });
    if (entry == episodes.end()) return {name, {}, {}, "no episode " + name + " in test-episodes.json"};
    if (entry->at("half") != "tuning") return {name, {}, {}, name + " is held out: only the benchmark runs it"};
    const std::string version = commandOutput(quoted(generator) + " --version");
    if (version.empty()) return {name, {}, {}, "make-test-episode --version failed"};

    const fs::path root = fs::path(ORVANE_BINARY_DIR) / "analysis-test-episodes";
    const fs::path dir = root / ("v" + version) / (name + "-s" + std::to_string(entry->at("seed").get<int>()));
    fs::create_directories(dir);
    FileLock lock((root / ".lock").string());
    Episode episode{name, dir.string(), {}, {}};
    if (fs::exists(episode.truth())) return episode;
    const std::string command = quoted(generator) + " --out " + quoted(dir.string()) + " --episode " + quoted(name) + " >/dev/null";
    if (shell(command) != 0) episode.failure = "make-test-episode failed: " + command;
    return episode;
}

} // namespace orvane::tessaly::test
