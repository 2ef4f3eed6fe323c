#pragma once

#include "EpisodeSource.h"
#include "TimelineRate.h"

#include <cstdint>
#include <filesystem>

namespace orvane {

// One file of an episode recorded as several, as a timeline refers to it: where it is, where its
// moments fall on the episode's clock, how long it runs and, for a camera, its picture's size and
// rate. A sound file counts its own time at the timeline's rate.
struct TimelineFile {
    std::filesystem::path path;
    SourceClock clock;
    double durationSeconds = 0.0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    TimelineRate rate;
};

} // namespace orvane
