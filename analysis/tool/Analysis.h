#pragma once

#include "AnalysisTypes.h"
#include "Progress.h"
#include "Result.h"

#include <string>
#include <vector>

namespace orvane::tessaly {

struct AnalysisOptions {
    std::string videoPath;
    std::string outputDir;
    std::string cleanWavPath;        // written here during the run
    std::string cleanWavPlannedPath; // named in the plan: where the track ends up
    int topClips = 6;
    unsigned threads = 2;
    std::string executablePath; // to find a speech model installed beside the tool
    // Further files of the same episode, lined up with the video by their sound.
    std::vector<std::string> anglePaths; // cameras
    std::vector<std::string> soundPaths; // sound recorders, one file per microphone or a room mix
};

struct StageTiming {
    std::string stage;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0; // all threads of the stage (the clean track's own thread apart)
};

struct AnalysisOutcome {
    Plan plan;
    std::vector<StageTiming> timings;
    std::vector<std::string> notices; // what the user should know about the input, one line each
};

// Runs the five stages on the video, writes the clean track and returns the plan.
Result<AnalysisOutcome> analyzeVideo(const AnalysisOptions& options, Progress& progress);

} // namespace orvane::tessaly
