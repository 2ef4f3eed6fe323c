#pragma once

#include "CameraSwitchSegment.h"
#include "EpisodeSource.h"

#include <string>
#include <vector>

namespace orvane {

// The paths of the episode's files after the recording that are not on disk now (moved, renamed
// or deleted since the analysis), in the order of the sources.
std::vector<std::string> missingSourceFiles(const std::vector<EpisodeSource>& sources);

// The segments with every turn on a missing camera file given to another camera, as though that
// file held no picture at all. Unchanged when nothing is missing or the cameras are not files.
std::vector<CameraSwitchSegment> coverMissingCameras(std::vector<CameraSwitchSegment> segments,
                                                     const std::vector<EpisodeSource>& sources,
                                                     const std::vector<std::string>& missing);

} // namespace orvane
