/*
 * Finds episode files that are no longer regular files on disk, then steers camera turns away from
 * them by zeroing their durations and letting coverStoppedCameras reassign the turns.
 */
#include "MissingSources.h"

#include "EpisodeCameras.h"

#include <algorithm>
#include <filesystem>

namespace orvane {

std::vector<std::string> missingSourceFiles(const std::vector<EpisodeSource>& sources)
{
    std::vector<std::string> missing;
    // Starts at 1 because the first source is the recording itself and is never listed. A failed
    // check counts as missing.
    for (std::size_t i = 1; i < sources.size(); ++i) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(sources[i].path, error)) missing.push_back(sources[i].path);
    }
    return missing;
}

std::vector<CameraSwitchSegment> coverMissingCameras(std::vector<CameraSwitchSegment> segments,
                                                     const std::vector<EpisodeSource>& sources,
                                                     const std::vector<std::string>& missing)
{
    if (missing.empty()) return segments;
    // A file without a picture covers no moment of the episode.
    std::vector<EpisodeSource> present = sources;
    for (EpisodeSource& source : present)
        if (std::find(missing.begin(), missing.end(), source.path) != missing.end()) source.durationSeconds = 0.0;
    return coverStoppedCameras(std::move(segments), present);
}

} // namespace orvane
