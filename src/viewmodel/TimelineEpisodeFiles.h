#pragma once

#include "EpisodeSource.h"
#include "TimelineOptions.h"
#include "TimelineRate.h"

#include <cstdint>
#include <vector>

namespace orvane {

// Gives the timelines the files of an episode recorded as several cameras: each camera file with
// its picture's size and rate as the file holds them (the sequence's width × height at `rate` when
// it cannot be read), and every sound file. Adds nothing for one file, or one camera with sound files.
void addEpisodeFiles(TimelineOptions& options, const std::vector<EpisodeSource>& sources, std::int64_t width,
                     std::int64_t height, TimelineRate rate);

} // namespace orvane
