#pragma once

#include "EpisodeSource.h"

#include <cstddef>
#include <span>
#include <vector>

namespace orvane::tessaly {

// A file's 10 ms levels on the episode's clock (`frames` of them): each episode frame takes the
// level of the file's frame that holds its middle, kSilenceDb where the file has no sound.
std::vector<float> levelsOnEpisodeClock(const std::vector<float>& levelsDb, const SourceClock& clock, std::size_t frames);

// A file's 16 kHz samples on the episode's clock (`count` of them), read between samples where
// the drift puts them; silence where the file has no sound.
std::vector<float> samplesOnEpisodeClock(std::span<const float> samples, const SourceClock& clock, std::size_t count);

} // namespace orvane::tessaly
