#pragma once

#include "FixtureSet.h"
#include "ShellCommand.h"
#include "SkipOutsideCi.h"

#include <string>
#include <vector>

namespace orvane::tessaly::test {

using testsupport::commandAvailable;
using testsupport::FileLock;
using testsupport::quoted;
using testsupport::shell;

// What one run of the built tool did.
struct ToolRun {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;

    std::vector<std::string> errorLines() const;
};

std::string toolPath();
std::string scratchDir(const std::string& name); // fresh, under the build tree

// `environment` entries ("NAME=value") are added to the tool's environment.
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

std::string readFile(const std::string& path);

// A synthetic episode of analysis/test-episodes.json: the folder holding NAME-mics.mp4,
// NAME-mixed.mp4 and NAME.truth.json, once it is ready.
struct Episode {
    std::string name;
    std::string dir;
    testsupport::Readiness readiness;

    std::string video(const std::string& layout) const { return dir + "/" + name + "-" + layout + ".mp4"; }
    std::string truth() const { return dir + "/" + name + ".truth.json"; }
};

// Builds a tuning episode with analysis/make-test-episode once; later calls, also from other test
// processes, reuse it. The cache is keyed by the generator's version and the episode's seed, so a
// changed generator or episode builds anew. Held-out episodes are refused: only the benchmark
// runs those.
Episode tuningEpisode(const std::string& name);

// A set of camera and sound files of analysis/sync-cases.json, cut by analysis/make-angle-set out
// of its source conversation; the folder holds the files and truth.json once it is ready.
struct AngleSet {
    std::string name;
    std::string dir;
    testsupport::Readiness readiness;

    std::string file(const std::string& fileName) const { return dir + "/" + fileName; }
    std::string truth() const { return dir + "/truth.json"; }
};

// Makes a case once per build tree (its source conversation once for all cases that share it).
// Only the tuning half unless `heldOut` is asked for, which only the held-out check does.
AngleSet angleSet(const std::string& name, bool heldOut = false);

// The names of the cases of one half of analysis/sync-cases.json.
std::vector<std::string> angleSetNames(const std::string& half);

} // namespace orvane::tessaly::test
