#pragma once

#include "SkipOutsideCi.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

// Material tests make once per build tree and share: ctest runs every test in a process of its
// own, often several side by side, and remaking the same files in each is most of their time.
namespace orvane::testsupport {

// Holds an exclusive lock on a file for as long as it lives.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// Writes a file or folder at the path it is given; returns what went wrong, empty when nothing did.
using MakeAt = std::function<std::string(const std::filesystem::path& temporary)>;

// Puts `target` (a file or a folder) in place unless it is there: `make` writes it under a name of
// its own beside the target, and only a complete one is renamed into place, so a process that dies
// half-way leaves no target behind. A lock beside the target makes processes that want it at the
// same time wait for the first instead of making it again. Returns what went wrong, empty when the
// target is there.
std::string makeOnce(const std::filesystem::path& target, const MakeAt& make);

// What `tool --version` prints, asked once per process; empty when the tool does not run.
std::string toolVersion(const std::string& tool);

// A suite's source files, made with command-line tools once per build tree. Each is kept as
// <build>/test-fixtures/<key>/<name>, where the key hashes its recipe: the tool, what the tool says
// of its version and the arguments, in which files made before appear by their own keyed paths. A
// changed command, tool or input so makes the file anew. A file that cannot be made stops the set,
// since later ones may be made from it.
class FixtureSet {
public:
    // Commands the suite reads the files with; a missing one leaves the set not ready.
    void need(std::initializer_list<std::string> commands);

    // `name`, written by `tool` with the arguments `arguments` gives for the (quoted) output path.
    void command(const std::string& name, const std::string& tool,
                 const std::function<std::string(const std::string& output)>& arguments);
    // `name`, written by the ffmpeg tool: `arguments` are its inputs and options, the output follows.
    void ffmpeg(const std::string& name, const std::string& arguments);
    // `name`, written by test code; `recipe` must change whenever what `writer` does changes.
    void write(const std::string& name, const std::string& recipe, const MakeAt& writer);

    // Where `name` is kept; it exists once the set is ready.
    std::filesystem::path path(const std::string& name) const;
    const Readiness& readiness() const { return readiness_; }

private:
    void make(const std::string& name, const std::string& recipe, const MakeAt& writer);

    std::map<std::string, std::filesystem::path> paths_;
    Readiness readiness_;
};

} // namespace orvane::testsupport
