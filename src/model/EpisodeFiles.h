#pragma once

#include "PlanDocument.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The files one import analyses: the recording (camera 1, whose clock is the episode's) and, for an
// episode recorded as several, its other camera files and its sound files, in the order given.
struct EpisodeFiles {
    std::filesystem::path recording;
    std::vector<std::filesystem::path> angles;
    std::vector<std::filesystem::path> sounds;

    bool severalFiles() const { return !angles.empty() || !sounds.empty(); }
    bool operator==(const EpisodeFiles&) const = default;
};

// How many camera files a multi-camera import takes, the recording included.
inline constexpr std::size_t kFewestCameraFiles = 2;
inline constexpr std::size_t kMostCameraFiles = 6;

// Why a multi-camera set cannot be analysed (too few or too many cameras, a file given twice), or
// nothing when it can. A one-file set is always fine.
std::optional<std::string> episodeFilesProblem(const EpisodeFiles& files);

// The set with every path absolute and normal, as the analysis tool names them in its plan.
EpisodeFiles normalEpisodeFiles(const EpisodeFiles& files);

// Every file with its role, one a line ("camera PATH", "angle PATH", "sound PATH"): what tells
// one set's analysis from another's.
std::string episodeFilesKey(const EpisodeFiles& files);

// Whether `plan` is the analysis of exactly this set: a one-file plan for one file, otherwise the
// same recording, angles and sounds in the same order, each either lined up or refused.
bool planAnalysedFiles(const CLIAnalyzePlan& plan, const EpisodeFiles& files);

// The set a plan was made from (refused files last in their role), for analysing it again.
EpisodeFiles filesOfPlan(const CLIAnalyzePlan& plan, const std::filesystem::path& recording);

} // namespace orvane
