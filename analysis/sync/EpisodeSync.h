#pragma once

#include "EpisodeSource.h"

#include <span>
#include <string>
#include <vector>

namespace orvane::tessaly {

// One file of the episode on the episode's clock, or why it could not be placed.
struct FileSync {
    bool placed = false;
    SourceClock clock;
    double confidence = 0.0;
    std::string refusal; // when not placed: why, without the file's name
};

// Places every file on the first file's clock by its sound (16 kHz mono each). Each is matched
// against the longest file, which most likely overlaps them all (a recorder running throughout,
// or the wide shot), and the first file's own place there turns that into the first file's clock;
// a file the longest one does not place is tried against the first directly. The first file is
// always placed at offset 0.
std::vector<FileSync> syncEpisode(const std::vector<std::span<const float>>& sounds);

} // namespace orvane::tessaly
