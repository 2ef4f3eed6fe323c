/*
 * Builds fixture files once per build tree and shares them between test processes. FixtureSet
 * turns each request into a recipe and hashes it with keyOf into a folder name. makeOnce then
 * writes the file under a temporary name and renames it into place while holding a FileLock.
 * toolVersion is part of each recipe, so a different tool version gives a different key.
 */
#include "FixtureSet.h"

#include "ShellCommand.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvane::testsupport {

namespace fs = std::filesystem;

FileLock::FileLock(const std::string& path) : fd_(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644))
{
    // flock waits until no other process holds the lock, and closing the descriptor releases it.
    // If the lock file cannot be opened, no lock is taken.
    if (fd_ >= 0)
        ::flock(fd_, LOCK_EX);
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string makeOnce(const fs::path& target, const MakeAt& make)
{
    std::error_code error;
    // This is checked without the lock so an existing target costs no waiting.
    if (fs::exists(target, error))
        return {};
    fs::create_directories(target.parent_path(), error);
    if (error)
        return "cannot make the folder " + target.parent_path().string() + ": " + error.message();
    const FileLock lock(target.string() + ".lock");
    // This is checked again under the lock: a process that waited finds the target its predecessor
    // made.
    if (fs::exists(target, error))
        return {};
    // The same extension as the target, which tells a tool like ffmpeg the format to write.
    const fs::path temporary =
        target.parent_path() / (".making-" + std::to_string(::getpid()) + "-" + target.filename().string());
    fs::remove_all(temporary, error);
    std::string failure = make(temporary);
    if (failure.empty() && !fs::exists(temporary, error))
        failure = "nothing was written for " + target.string();
    if (failure.empty()) {
        // The temporary sits in the target's folder, so the rename puts the complete target in
        // place in one step.
        fs::rename(temporary, target, error);
        if (error)
            failure = "cannot put " + target.string() + " in place: " + error.message();
    }
    if (!failure.empty())
        fs::remove_all(temporary, error);
    return failure;
}

std::string toolVersion(const std::string& tool)
{
    // The cache lasts for the process and also holds the empty output of a tool that does not run.
    static std::map<std::string, std::string> versions;
    const auto known = versions.find(tool);
    if (known != versions.end())
        return known->second;
    const std::string version = commandOutput(quoted(tool) + " --version 2>/dev/null");
    versions.emplace(tool, version);
    return version;
}

namespace {

// FNV-1a: the same key for the same recipe on every run and machine.
std::string keyOf(const std::string& recipe)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : recipe) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

void FixtureSet::need(std::initializer_list<std::string> commands)
{
    // The first missing command found is kept; later calls do not replace it.
    if (readiness_.missing.empty())
        readiness_.missing = missingCommand(commands);
}

void FixtureSet::command(const std::string& name, const std::string& tool,
                         const std::function<std::string(const std::string& output)>& arguments)
{
    need({tool});
    // The placeholder "<output>" stands in for the temporary path, whose process id would
    // otherwise change the key on every run.
    const std::string recipe = tool + "\n" + toolVersion(tool) + "\n" + arguments("<output>");
    make(name, recipe, [&](const fs::path& temporary) -> std::string {
        const std::string line = quoted(tool) + " " + arguments(quoted(temporary.string()));
        return shell(line) == 0 ? std::string() : "making " + name + " failed: " + line;
    });
}

void FixtureSet::ffmpeg(const std::string& name, const std::string& arguments)
{
    command(name, "ffmpeg",
            [&](const std::string& output) { return "-nostdin -v error -y " + arguments + " " + output; });
}

void FixtureSet::write(const std::string& name, const std::string& recipe, const MakeAt& writer)
{
    make(name, recipe, writer);
}

void FixtureSet::make(const std::string& name, const std::string& recipe, const MakeAt& writer)
{
    const fs::path target = fs::path(ORVANE_BINARY_DIR) / "test-fixtures" / keyOf(recipe) / name;
    // The path is recorded even when nothing is made, so path() answers for every registered name.
    paths_[name] = target;
    // Nothing is made once the set is not ready, such as after a missing command from need.
    if (readiness_.ready())
        readiness_.failure = makeOnce(target, writer);
}

fs::path FixtureSet::path(const std::string& name) const
{
    const auto known = paths_.find(name);
    // Only names registered through command, ffmpeg or write are known; any other name throws.
    if (known == paths_.end())
        throw std::out_of_range(name + " is not one of the set's files");
    return known->second;
}

} // namespace orvane::testsupport
