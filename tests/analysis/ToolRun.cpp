/*
 * Runs the built tool through the shell and builds the synthetic fixtures the analysis tests read.
 * Each run quotes every argument and sends both output streams to files in a scratch folder, which
 * are read back into a ToolRun. Episodes and angle sets are made by external generator scripts
 * into folders under the build tree. Those folder names carry the generators' versions and, for
 * angle sets, hashes of the case table entries, so a change to either lands in a new folder. Each
 * fixture is made through testsupport::makeOnce, and an angle set's shared source conversation
 * comes before the case cut from it. A fixture that cannot be made carries the reason in its
 * readiness.
 */
#include "ToolRun.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace orvane::tessaly::test {

namespace fs = std::filesystem;

// Only lines starting with "tessaly:" count, so progress and timing lines on standard error are
// skipped; the command-line tests expect exactly one such line per failure.
std::vector<std::string> ToolRun::errorLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(standardError);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tessaly:", 0) == 0) lines.push_back(line);
    return lines;
}

std::string toolPath() { return ORVANE_BINARY_DIR "/bin/tessaly"; }

std::string scratchDir(const std::string& name)
{
    // The process id keeps concurrent test processes apart, and anything left under the same name
    // is removed first, so the folder always starts empty.
    const fs::path dir = fs::path(ORVANE_BINARY_DIR) / "analysis-test-scratch" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    // Every call in one process reuses the same "run" folder and removes it at the end, so two
    // runs in one process must not overlap.
    const std::string dir = scratchDir("run");
    // Going through env sets the `environment` entries for the tool alone, and quoting every piece
    // keeps names such as "$(id)" literal.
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

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string rather than failing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Episode tuningEpisode(const std::string& name)
{
    // Without the external tools, nothing is generated and the episode comes back with no folder
    // and the missing command as its reason.
    const std::string missing = testsupport::missingCommand({"espeak-ng", "sox", "ffmpeg", "python3"});
    if (!missing.empty()) return {name, {}, {missing, {}}};
    const std::string generator = ORVANE_SOURCE_DIR "/analysis/make-test-episode";
    const auto matrix = nlohmann::json::parse(readFile(ORVANE_SOURCE_DIR "/analysis/test-episodes.json"));
    const auto& episodes = matrix.at("episodes");
    const auto entry = std::find_if(episodes.begin(), episodes.end(), [&](const auto& e) { return e.at("name") == name; });
    if (entry == episodes.end()) return {name, {}, {{}, "no episode " + name + " in test-episodes.json"}};
    // Held-out episodes are refused here, whatever the caller wants.
    if (entry->at("half") != "tuning") return {name, {}, {{}, name + " is held out: only the benchmark runs it"}};
    std::string version = testsupport::commandOutput(quoted(generator) + " --version");
    while (!version.empty() && (version.back() == '\n' || version.back() == ' ')) version.pop_back();
    // The trailing newline and spaces are stripped so the version can sit in a folder name; an
    // empty result means the generator did not run.
    if (version.empty()) return {name, {}, {{}, "make-test-episode --version failed"}};

    // For example, version 2 and seed 7 give analysis-test-episodes/v2/NAME-s7.
    const fs::path dir = fs::path(ORVANE_BINARY_DIR) / "analysis-test-episodes" / ("v" + version) /
                         (name + "-s" + std::to_string(entry->at("seed").get<int>()));
    Episode episode{name, dir.string(), {}};
    // The generator writes into the temporary folder it is given; an empty string reports success,
    // and any other string is the failure kept in readiness.
    episode.readiness.failure = testsupport::makeOnce(dir, [&](const fs::path& temporary) -> std::string {
        const std::string command =
            quoted(generator) + " --out " + quoted(temporary.string()) + " --episode " + quoted(name) + " >/dev/null";
        return shell(command) == 0 ? std::string() : "make-test-episode failed: " + command;
    });
    return episode;
}

namespace {

nlohmann::json syncCases() { return nlohmann::json::parse(readFile(ORVANE_SOURCE_DIR "/analysis/sync-cases.json")); }

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> angleSetNames(const std::string& half)
{
    std::vector<std::string> names;
    // A range-for over syncCases().at("cases") would iterate a reference into a temporary
    // destroyed before the loop body runs.
    const auto cases = syncCases(); // kept alive through the loop
    for (const auto& entry : cases.at("cases"))
        if (entry.at("half") == half) names.push_back(entry.at("name").get<std::string>());
    return names;
}

AngleSet angleSet(const std::string& name, bool heldOut)
{
    const std::string missing = testsupport::missingCommand({"espeak-ng", "sox", "ffmpeg", "python3"});
    if (!missing.empty()) return {name, {}, {missing, {}}};
    const std::string generator = ORVANE_SOURCE_DIR "/analysis/make-angle-set";
    // `cases` is a copy of the array, so `entry` stays valid after the parsed table is gone.
    const auto cases = syncCases().at("cases");
    const auto entry = std::find_if(cases.begin(), cases.end(), [&](const auto& e) { return e.at("name") == name; });
    if (entry == cases.end()) return {name, {}, {{}, "no case " + name + " in sync-cases.json"}};
    // Only `heldOut` lets a case outside the tuning half through.
    if (entry->at("half") != "tuning" && !heldOut) return {name, {}, {{}, name + " is held out"}};
    // Both generators' versions go into the root, so a change to either makes every set anew.
    const std::string version = trimmed(testsupport::commandOutput(quoted(generator) + " --version")) + "-" +
                                trimmed(testsupport::commandOutput(quoted(ORVANE_SOURCE_DIR "/analysis/make-test-episode") + " --version"));
    const fs::path root = fs::path(ORVANE_BINARY_DIR) / "analysis-test-angles" / ("v" + version);
    const std::string sourceName = entry->at("source").get<std::string>();
    // The table itself is part of the key: a changed case or source is made anew.
    const std::string recipe = std::to_string(std::hash<std::string>{}(syncCases().at("sources").at(sourceName).dump()));
    // Every case naming the same source with the same recipe shares this one conversation folder.
    const fs::path source = root / (sourceName + "-" + recipe);
    // The case folder is keyed by a hash of its own table entry, so editing a case gives it a new
    // folder.
    AngleSet set{name, (root / (name + "-" + std::to_string(std::hash<std::string>{}(entry->dump())))).string(), {}};
    set.readiness.failure = testsupport::makeOnce(source, [&](const fs::path& temporary) -> std::string {
        const std::string command = quoted(generator) + " --out " + quoted(temporary.string()) + " --source " + quoted(sourceName);
        return shell(command) == 0 ? std::string() : "make-angle-set failed: " + command;
    });
    // The case is cut from the source conversation, so a failed source is returned with its reason
    // before cutting is tried.
    if (!set.readiness.ready()) return set;
    set.readiness.failure = testsupport::makeOnce(set.dir, [&](const fs::path& temporary) -> std::string {
        const std::string command = quoted(generator) + " --out " + quoted(temporary.string()) + " --case " + quoted(name) +
                                    " --source-dir " + quoted(source.string());
        return shell(command) == 0 ? std::string() : "make-angle-set failed: " + command;
    });
    return set;
}

} // namespace orvane::tessaly::test
